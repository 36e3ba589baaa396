// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/job/export_job.h"

#include "export/writers/audio.h"
#include "core/modes.h"
#include "export/model/chords.h"
#include "export/model/instruments.h"
#include "export/writers/interruption.h"
#include "export/job/melody_loading.h"
#include "export/job/play_progress.h"
#include "export/job/sheet_output.h"
#include "core/standard_streams.h"
#include "export/writers/midi_writer.h"
#include "export/writers/musicxml_writer.h"
#include "export/model/transposition.h"
#include "record/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <functional>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isAudio(ExportFormat format)
{
    return format == ExportFormat::Wav || format == ExportFormat::Flac;
}

constexpr int kHighestMidiKey = 127;  // G9
constexpr int kLowestWrittenKey = 12;  // C0: a score writes no lower octave

// Checks what can be known before anything is written.
QString checkScore(const Score &score, const ExportRequest &request)
{
    const Arrangement &arrangement = request.arrangement;
    if (!score.hasSound())
        return QStringLiteral("%1: the listing holds no note").arg(request.melodyPath);
    const bool written = request.format == ExportFormat::MusicXml || isSheetFormat(request.format);
    const int writtenAbove = written ? qMax(arrangement.transpose, 0) : 0;
    if (transposition::highestKey(score) + writtenAbove > kHighestMidiKey)
        return QStringLiteral("%1: --octave %2 takes the melody above G9, the highest note there is")
            .arg(request.melodyPath)
            .arg(arrangement.octave);
    if (written && transposition::lowestKey(score) + arrangement.transpose < kLowestWrittenKey)
        return QStringLiteral("%1: --octave %2 and --transpose %3 write the melody below C0, the lowest "
                              "octave of a score")
            .arg(request.melodyPath)
            .arg(arrangement.octave)
            .arg(arrangement.transpose);
    if ((isAudio(request.format) || request.outputPath.isEmpty())
        && audio::seconds(score, request.performance, arrangement) + audio::kMaxTailSeconds > audio::kMaxSeconds)
        return QStringLiteral("the audio would last longer than 60 minutes");
    if (request.format == ExportFormat::Midi && !midi::fits(score, arrangement))
        return QStringLiteral("the melody is too long for a MIDI file");
    return {};
}

// The arrangement asked for, with the chords that this melody takes.
Arrangement arrange(const MelodySource &source, const Score &score, const Arrangement &asked,
                    QStringList *warnings)
{
    Arrangement arrangement = asked;
    if (!asked.chordSymbols && !asked.bass)
        return arrangement;
    if (chords::hasScale(source)) {
        arrangement.chords = chords::chooseChords(score, asked.harmony);
        return arrangement;
    }
    const QString what = !asked.bass ? QStringLiteral("no chords")
        : !asked.chordSymbols        ? QStringLiteral("no bass")
                                     : QStringLiteral("no chords and no bass");
    warnings->append(QStringLiteral("%1: %2: without a known mode and key there is no scale to take chords from")
                         .arg(source.fileName, what));
    return arrangement;
}

// The sound font found and loaded, or nothing with the reason in error.
std::unique_ptr<audio::Synthesizer> synthesizerFor(const ExportRequest &request, QString *error)
{
    const std::optional<QString> soundFont = audio::findSoundFont(request.soundFont, error);
    return soundFont ? audio::Synthesizer::create(*soundFont, error) : nullptr;
}

QString play(const Score &score, const ExportRequest &request, QStringList *warnings)
{
    const Arrangement &arrangement = request.arrangement;
    QString error;
    const std::unique_ptr<audio::Synthesizer> synthesizer = synthesizerFor(request, &error);
    const std::unique_ptr<ProgressLine> progress = ProgressLine::onTerminal(score, request.performance, arrangement);
    if (synthesizer) {
        const QString silence = synthesizer->silenceWarning(score, request.performance, arrangement, &error);
        if (!silence.isEmpty())
            warnings->append(silence);
    }
    if (!synthesizer || !error.isEmpty()
        || !synthesizer->play(midi::standardMidiFile(score, request.performance, arrangement),
                              audio::seconds(score, request.performance, arrangement), &error,
                              progress ? [&progress](double seconds) { progress->show(seconds); }
                                       : audio::Synthesizer::Progress()))
        return error;
    // Ctrl+C stops playing as it stops every other export.
    return interrupted() ? QStringLiteral("interrupted") : QString();
}

const QString kStandardOutputName = QStringLiteral("standard output");

bool writeToStandardOutput(QByteArrayView bytes, QString *error)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR && !interrupted())
            continue;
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

// Whether the output is the melody being read: the named melody (also
// through a link), or the file that standard input reads.
bool replacesMelody(const ExportRequest &request)
{
    struct stat output {};
    const QByteArray outputName = QFile::encodeName(request.outputPath);
    if ((request.intoFolder ? ::lstat(outputName.constData(), &output) : ::stat(outputName.constData(), &output)) != 0)
        return false;
    struct stat melody {};
    const bool found = request.melodyPath == kStandardStream
        ? ::fstat(STDIN_FILENO, &melody) == 0 && S_ISREG(melody.st_mode)
        : ::stat(QFile::encodeName(request.melodyPath).constData(), &melody) == 0;
    return found && melody.st_dev == output.st_dev && melody.st_ino == output.st_ino;
}

QString cannotWrite(const QString &target, const QString &reason)
{
    struct stat entry {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &entry) == 0;
    const QString what = !exists ? QStringLiteral("cannot write in this folder")
        : S_ISREG(entry.st_mode) || S_ISDIR(entry.st_mode) ? QStringLiteral("cannot replace the file")
                                                           : QStringLiteral("cannot write");
    return QStringLiteral("%1: %2: %3").arg(QDir::toNativeSeparators(target), what, reason);
}

// The output as it is being written: a file without a name (or, where the
// file system has none, a temporary file removed if the export is
// interrupted) that takes the output's place only once complete, or, for a
// pipe or device, the output itself.
class Output {
public:
    explicit Output(const ExportRequest &request) : m_path(request.outputPath), m_file(m_path)
    {
        using Others = textfile::OutputFile::Others;
        m_others = request.intoFolder ? Others::Replaced : Others::WrittenDirectly;
    }
    ~Output() { setUnfinishedFile({}); }

    bool open(QString *error)
    {
        QString reason;
        if (!m_file.open(m_others, &reason)) {
            *error = cannotWrite(m_path, reason);
            return false;
        }
        setUnfinishedFile(m_file.temporaryName());
        return true;
    }
    int handle() const { return m_file.handle(); }
    // Whether the output is a pipe or device that takes a stream.
    bool streams() const { return m_file.writesDirectly(); }
    bool write(QByteArrayView bytes, QString *error)
    {
        QString reason;
        if (m_file.write(bytes, &reason))
            return true;
        *error = cannotWrite(m_path, reason);
        return false;
    }
    QString commit()
    {
        QString reason;
        if (finishUnlessInterrupted([&] { return m_file.commit(&reason); }))
            return {};
        return interrupted() ? QStringLiteral("interrupted") : cannotWrite(m_path, reason);
    }

private:
    QString m_path;
    textfile::OutputFile m_file;
    textfile::OutputFile::Others m_others;
};

audio::FileType audioTypeOf(ExportFormat format)
{
    return format == ExportFormat::Wav ? audio::FileType::Wav : audio::FileType::Flac;
}

// Renders into the open file; a failure names the output as the user knows it.
QString renderAudio(audio::Synthesizer &synthesizer, const Score &score, const ExportRequest &request,
                    int handle, const QString &outputName, QStringList *warnings)
{
    QString error;
    const bool rendered = synthesizer.render(score, request.performance, handle, audioTypeOf(request.format),
                                             warnings, &error, request.arrangement);
    // Ctrl+C stops the rendering; the output then stays as it was.
    if (interrupted())
        return QStringLiteral("interrupted");
    if (!rendered)
        return QStringLiteral("%1: %2").arg(outputName, error);
    return {};
}

// Takes the next piece of a stream; false, with the reason in error, when
// it cannot.
using Send = std::function<bool(QByteArrayView bytes, QString *error)>;

// The sound file headers are completed at the end by seeking back, which a
// pipe cannot do. The audio is rendered whole into a file without a name in
// the temporary folder and then sent on, so that a failed rendering sends
// nothing and a killed one leaves nothing.
QString streamAudio(audio::Synthesizer &synthesizer, const Score &score, const ExportRequest &request,
                    const QString &outputName, const Send &send, QStringList *warnings)
{
    QString error;
    const int file = textfile::createScratchFile(QDir::tempPath(), &error);
    if (file < 0)
        return QStringLiteral("cannot make a temporary file: %1").arg(error);
    const auto closeFile = qScopeGuard([file] { ::close(file); });
    error = renderAudio(synthesizer, score, request, file, outputName, warnings);
    if (!error.isEmpty())
        return error;
    const auto unreadable = [] {
        return QStringLiteral("cannot read the temporary file: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    };
    if (::lseek(file, 0, SEEK_SET) != 0)
        return unreadable();
    constexpr qsizetype kChunk = 1024 * 1024;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(file, chunk.data(), size_t(kChunk));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return unreadable();
        if (got == 0)
            return {};
        if (interrupted())
            return QStringLiteral("interrupted");
        if (!send(QByteArrayView(chunk.constData(), got), &error))
            return error;
    }
}

QString writeAudio(const Score &score, const ExportRequest &request, QStringList *warnings)
{
    QString error;
    const std::unique_ptr<audio::Synthesizer> synthesizer = synthesizerFor(request, &error);
    if (!synthesizer)
        return error;
    if (request.outputPath == kStandardStream)
        return streamAudio(*synthesizer, score, request, kStandardOutputName, writeToStandardOutput, warnings);
    const QString outputName = QDir::toNativeSeparators(request.outputPath);
    Output output(request);
    if (!output.open(&error))
        return error;
    // A pipe or device gets the audio as standard output does.
    const Send toOutput = [&output](QByteArrayView bytes, QString *error) { return output.write(bytes, error); };
    error = output.streams() ? streamAudio(*synthesizer, score, request, outputName, toOutput, warnings)
                             : renderAudio(*synthesizer, score, request, output.handle(), outputName, warnings);
    return error.isEmpty() ? output.commit() : error;
}

// The melodies that the request reads: a worksheet's, or its one melody.
QStringList melodiesOf(const ExportRequest &request)
{
    return request.sheetMelodies.isEmpty() ? QStringList{request.melodyPath} : request.sheetMelodies;
}

// The whole output of a format that is not audio.
std::optional<QByteArray> outputBytes(const std::vector<lilypond::Sheet> &sheets, const ExportRequest &request,
                                      QString *error)
{
    if (isSheetFormat(request.format))
        return sheetBytes(sheets, request, error);
    const lilypond::Sheet &sheet = sheets.front();
    return request.format == ExportFormat::Midi
        ? midi::standardMidiFile(sheet.score, request.performance, sheet.arrangement)
        : musicxml::partwiseScore(sheet.score, request.performance, sheet.arrangement);
}

QString writeOutput(const std::vector<lilypond::Sheet> &sheets, const ExportRequest &request, QStringList *warnings)
{
    const bool toStandardOutput = request.outputPath == kStandardStream;
    for (const QString &melody : melodiesOf(request)) {
        ExportRequest reading = request;
        reading.melodyPath = melody;
        if (!toStandardOutput && replacesMelody(reading))
            return QStringLiteral("%1: the output would replace the melody file").arg(request.outputPath);
    }
    if (isAudio(request.format)) {
        ExportRequest arranged = request;
        arranged.arrangement = sheets.front().arrangement;
        return writeAudio(sheets.front().score, arranged, warnings);
    }
    QString failure;
    const std::optional<QByteArray> made = outputBytes(sheets, request, &failure);
    if (!made)
        return failure;
    const QByteArray &bytes = *made;
    if (interrupted())
        return QStringLiteral("interrupted");
    if (toStandardOutput) {
        QString error;
        return writeToStandardOutput(bytes, &error) ? QString() : error;
    }
    Output output(request);
    QString error;
    if (!output.open(&error) || !output.write(bytes, &error))
        return error;
    return output.commit();
}

// An option that this melody does not suit, which only its file shows.
QString optionMisused(const ExportRequest &request, const MelodySource &source, const Score &score)
{
    if (!request.arrangement.harmony.harmonicMinor || score.key.modeIndex == modes::kMinor)
        return {};
    return QStringLiteral("%1: --harmonic-minor is for a melody in Minor, not in %2")
        .arg(source.fileName, QLatin1String(modes::kModes[score.key.modeIndex].title));
}

// The melody read, in the octave asked for and with its chords chosen, and
// checked; nothing, with the reason in the outcome, when it cannot be
// exported.
std::optional<lilypond::Sheet> arrangedMelody(const ExportRequest &request, ExportOutcome *outcome)
{
    if (request.melodyPath == kStandardStream && standardStreamClosed(STDIN_FILENO)) {
        outcome->error = QStringLiteral("standard input is closed");
        return std::nullopt;
    }
    const std::optional<MelodySource> source = request.melodyPath == kStandardStream
        ? loadStandardInput(&outcome->error)
        : loadMelodyFile(request.melodyPath, &outcome->error);
    if (!source)
        return std::nullopt;
    Score score = buildScore(*source, &outcome->warnings);
    if (const QString misuse = optionMisused(request, *source, score); !misuse.isEmpty()) {
        outcome->error = misuse;
        outcome->wrongUsage = true;
        return std::nullopt;
    }
    // A worksheet's title is its own; its melodies keep their names.
    if (!request.title.isEmpty() && request.sheetMelodies.isEmpty())
        score.title = request.title;
    Arrangement asked = request.arrangement;
    if (asked.fitOctave && asked.instrument)
        asked.octave = instruments::fittingOctave(score, *asked.instrument);
    transposition::shiftOctaves(score, asked.octave);
    ExportRequest arranged = request;
    arranged.arrangement = arrange(*source, score, asked, &outcome->warnings);
    outcome->error = checkScore(score, arranged);
    if (!outcome->error.isEmpty())
        return std::nullopt;
    return lilypond::Sheet{std::move(score), arranged.arrangement};
}

ExportOutcome exportMelody(const ExportRequest &request)
{
    ExportOutcome outcome;
    if (request.outputPath == kStandardStream && standardStreamClosed(STDOUT_FILENO))
        return {{}, QStringLiteral("standard output is closed")};
    std::vector<lilypond::Sheet> sheets;
    for (const QString &melody : melodiesOf(request)) {
        ExportRequest reading = request;
        reading.melodyPath = melody;
        std::optional<lilypond::Sheet> sheet = arrangedMelody(reading, &outcome);
        if (!sheet)
            return outcome;
        sheets.push_back(std::move(*sheet));
    }
    if (request.outputPath.isEmpty()) {
        ExportRequest arranged = request;
        arranged.arrangement = sheets.front().arrangement;
        outcome.error = play(sheets.front().score, arranged, &outcome.warnings);
    } else {
        outcome.error = writeOutput(sheets, request, &outcome.warnings);
    }
    return outcome;
}

}  // namespace

ExportOutcome misusedInBatch(const std::vector<ExportRequest> &requests)
{
    if (requests.size() < 2 || !requests.front().arrangement.harmony.harmonicMinor)
        return {};
    try {
        for (const ExportRequest &request : requests) {
            QString unreadable;
            const std::optional<MelodySource> source = loadMelodyFile(request.melodyPath, &unreadable);
            if (!source)
                continue;  // its own export says why
            QStringList warnings;
            if (const QString misuse = optionMisused(request, *source, buildScore(*source, &warnings));
                !misuse.isEmpty())
                return {{}, misuse, true};
        }
    } catch (const std::bad_alloc &) {
        // Each export then meets the shortage itself and says so.
    }
    return {};
}

ExportOutcome runExport(const ExportRequest &request)
{
    const InterruptibleWork work;
    if (interrupted())
        return {{}, QStringLiteral("interrupted")};
    try {
        return exportMelody(request);
    } catch (const std::bad_alloc &) {
        // Whatever was being written has been removed on the way out.
        return {{}, QStringLiteral("not enough memory")};
    }
}
