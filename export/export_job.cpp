// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_job.h"

#include "export/audio.h"
#include "export/interruption.h"
#include "export/melody_source.h"
#include "export/midi_writer.h"
#include "export/musicxml_writer.h"
#include "files/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both audio formats are rendered through the synthesizer rather than written as bytes.
bool isAudio(ExportFormat format)
{
    return format == ExportFormat::Wav || format == ExportFormat::Flac;
}

// Checks what can be known before anything is written.
QString checkScore(const Score &score, const ExportRequest &request)
{
    if (!score.hasSound())
        return QStringLiteral("%1: the listing holds no note").arg(request.melodyPath);
    // An empty output path means playing, which also renders audio, so it has the same 60-minute
    // limit as WAV and FLAC files.
    if ((isAudio(request.format) || request.outputPath.isEmpty())
        && audio::seconds(score, request.performance) > audio::kMaxSeconds)
        return QStringLiteral("the audio would last longer than 60 minutes");
    // A score that midi::fits rejects is refused here, before any output is opened, rather than
    // partway through writing.
    if (request.format == ExportFormat::Midi && !midi::fits(score))
        return QStringLiteral("the melody is too long for a MIDI file");
    return {};
}

// The sound font found and loaded, or nothing with the reason in error.
std::unique_ptr<audio::Synthesizer> synthesizerFor(const ExportRequest &request, QString *error)
{
    const std::optional<QString> soundFont = audio::findSoundFont(request.soundFont, error);
    // When no sound font is found, creation is skipped, and error keeps the reason that
    // findSoundFont gave.
    return soundFont ? audio::Synthesizer::create(*soundFont, error) : nullptr;
}

QString play(const Score &score, const ExportRequest &request, QStringList *warnings)
{
    QString error;
    const std::unique_ptr<audio::Synthesizer> synthesizer = synthesizerFor(request, &error);
    // The silence warning can only be asked for once a synthesizer exists, and playing goes ahead
    // after it.
    if (synthesizer) {
        if (const QString silence = synthesizer->silenceWarning(score, request.performance); !silence.isEmpty())
            warnings->append(silence);
    }
    // Whichever step failed, whether finding the sound font, loading it or playing, has already
    // put its reason in error.
    if (!synthesizer
        || !synthesizer->play(midi::standardMidiFile(score, request.performance),
                              audio::seconds(score, request.performance), &error))
        return error;
    // Playing stopped by Ctrl+C or termination is returned as an error, so the caller does not
    // report success.
    return interrupted() ? QStringLiteral("interrupted") : QString();
}

const QString kStandardOutputName = QStringLiteral("standard output");

bool writeToStandardOutput(QByteArrayView bytes, QString *error)
{
    // A write may take fewer bytes than asked, so the loop resumes from done until every byte is
    // sent.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data() + done, size_t(bytes.size() - done));
        // A write cut short by some other signal is retried, but one cut short by Ctrl+C or
        // termination falls through and fails.
        if (written < 0 && errno == EINTR && !interrupted())
            continue;
        // A write of zero bytes would repeat forever, so it is reported as a failure too.
        if (written <= 0) {
            *error = QStringLiteral("%1: %2").arg(kStandardOutputName,
                                                  written < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                                              : QStringLiteral("nothing written"));
            return false;
        }
        done += written;
    }
    return true;
}

// Whether two paths name the same file (also through a link).
bool isSameFile(const QString &first, const QString &second)
{
    struct stat a {};
    struct stat b {};
    // Comparing device and inode catches links and different spellings of one path. A path that
    // does not exist yet never matches.
    return ::stat(QFile::encodeName(first).constData(), &a) == 0
        && ::stat(QFile::encodeName(second).constData(), &b) == 0
        && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString cannotWrite(const QString &target, const QString &reason)
{
    // The wording depends on the target: an existing one could not be replaced, and a missing one
    // points at its folder.
    const QString what = QFileInfo::exists(target) ? QStringLiteral("cannot replace the file")
                                                   : QStringLiteral("cannot write in this folder");
    return QStringLiteral("%1: %2: %3").arg(QDir::toNativeSeparators(target), what, reason);
}

audio::FileType audioTypeOf(ExportFormat format)
{
    // This is called only from the two audio writers, so any format but Wav here is Flac.
    return format == ExportFormat::Wav ? audio::FileType::Wav : audio::FileType::Flac;
}

// Audio is rendered into a file that takes the output's place only once
// complete, as every other output is written.
QString writeAudio(const Score &score, const ExportRequest &request, QStringList *warnings)
{
    QString error;
    const std::unique_ptr<audio::Synthesizer> synthesizer = synthesizerFor(request, &error);
    if (!synthesizer)
        return error;
    // QSaveFile writes to a separate file and takes the output's name only at commit, so each
    // early return leaves the output as it was.
    QSaveFile file(request.outputPath);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(request.outputPath, file.errorString());
    const bool rendered = synthesizer->render(score, request.performance, file.handle(),
                                              audioTypeOf(request.format), warnings, &error);
    // Ctrl+C stops the rendering; the output then stays as it was.
    if (interrupted())
        return QStringLiteral("interrupted");
    if (!rendered)
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(request.outputPath), error);
    if (!file.commit())
        return cannotWrite(request.outputPath, file.errorString());
    return {};
}

// The sound file headers are completed at the end by seeking back, which a
// pipe cannot do; a complete file in a temporary place is copied out instead,
// so a failed rendering sends nothing.
QString writeAudioToStandardOutput(const Score &score, const ExportRequest &request,
                                   QStringList *warnings)
{
    QString error;
    const std::unique_ptr<audio::Synthesizer> synthesizer = synthesizerFor(request, &error);
    if (!synthesizer)
        return error;
    // Unlike a pipe, the temporary file can seek back for the headers, and it is removed when file
    // goes out of scope.
    QTemporaryFile file;
    if (!file.open())
        return QStringLiteral("cannot make a temporary file: %1").arg(file.errorString());
    const bool rendered = synthesizer->render(score, request.performance, file.handle(),
                                              audioTypeOf(request.format), warnings, &error);
    if (interrupted())
        return QStringLiteral("interrupted");
    if (!rendered)
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()), error);
    // Rewind to read back what render wrote through the raw handle.
    file.seek(0);
    constexpr qint64 kChunk = 1024 * 1024;
    // The audio is copied in pieces of 1 MiB, and an empty read ends the loop.
    for (QByteArray chunk; !(chunk = file.read(kChunk)).isEmpty();) {
        if (!writeToStandardOutput(chunk, &error))
            return error;
    }
    return {};
}

QString writeOutput(const Score &score, const ExportRequest &request, QStringList *warnings)
{
    const bool toStandardOutput = request.outputPath == kStandardStream;
    // Standard output has no file to compare, and for any named file, writing over the melody
    // being read is refused.
    if (!toStandardOutput && isSameFile(request.melodyPath, request.outputPath))
        return QStringLiteral("%1: the output would replace the melody file").arg(request.outputPath);
    if (isAudio(request.format))
        return toStandardOutput ? writeAudioToStandardOutput(score, request, warnings)
                                : writeAudio(score, request, warnings);
    // Any format that is neither audio nor MIDI is written as MusicXML.
    const QByteArray bytes = request.format == ExportFormat::Midi
        ? midi::standardMidiFile(score, request.performance)
        : musicxml::partwiseScore(score, request.performance);
    // The bytes are built whole before anything is opened, so an interruption during building
    // leaves no output.
    if (interrupted())
        return QStringLiteral("interrupted");
    QString reason;
    if (toStandardOutput)
        return writeToStandardOutput(bytes, &reason) ? QString() : reason;
    if (!textfile::writeWholeFile(request.outputPath, bytes, &reason))
        return cannotWrite(request.outputPath, reason);
    return {};
}

}  // namespace

std::optional<ExportFormat> formatFromName(const QString &name)
{
    const QString lower = name.toLower();
    // The name is lowercased first, so "MID" and "Xml" are accepted, and Midi and MusicXml each
    // take two names.
    if (lower == QLatin1String("midi") || lower == QLatin1String("mid"))
        return ExportFormat::Midi;
    if (lower == QLatin1String("musicxml") || lower == QLatin1String("xml"))
        return ExportFormat::MusicXml;
    if (lower == QLatin1String("wav"))
        return ExportFormat::Wav;
    if (lower == QLatin1String("flac"))
        return ExportFormat::Flac;
    return std::nullopt;
}

std::optional<ExportFormat> formatFromExtension(const QString &path)
{
    return formatFromName(QFileInfo(path).suffix());
}

QString extensionOf(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Midi:
        return QStringLiteral("mid");
    case ExportFormat::MusicXml:
        return QStringLiteral("musicxml");
    case ExportFormat::Wav:
        return QStringLiteral("wav");
    case ExportFormat::Flac:
        return QStringLiteral("flac");
    }
    // This is reached only for a value outside the four named formats, and it gives an empty
    // extension.
    return {};
}

ExportOutcome runExport(const ExportRequest &request)
{
    ExportOutcome outcome;
    // When kStandardStream is the melody path, the melody is read from standard input instead of a
    // file.
    const std::optional<MelodySource> source = request.melodyPath == kStandardStream
        ? loadStandardInput(&outcome.error)
        : loadMelodyFile(request.melodyPath, &outcome.error);
    if (!source)
        return outcome;
    // Building the score only adds warnings; whether it holds anything to export is left to
    // checkScore.
    const Score score = buildScore(*source, &outcome.warnings);
    outcome.error = checkScore(score, request);
    if (!outcome.error.isEmpty())
        return outcome;
    // An empty output path plays through the sound device. Any other path, kStandardStream
    // included, is written in the requested format.
    outcome.error = request.outputPath.isEmpty() ? play(score, request, &outcome.warnings)
                                                 : writeOutput(score, request, &outcome.warnings);
    return outcome;
}
