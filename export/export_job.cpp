#include "export/export_job.h"

#include "export/audio.h"
#include "export/melody_source.h"
#include "export/midi_writer.h"
#include "export/musicxml_writer.h"
#include "export/output_file.h"

#include <QFileInfo>

namespace {

bool isAudio(ExportFormat format)
{
    return format == ExportFormat::Wav || format == ExportFormat::Flac;
}

// Checks what can be known before anything is written.
QString checkScore(const Score &score, const ExportRequest &request)
{
    if (!score.hasSound())
        return QStringLiteral("%1: the listing holds no note").arg(request.melodyPath);
    if ((isAudio(request.format) || request.outputPath.isEmpty())
        && audio::seconds(score, request.performance) > audio::kMaxSeconds)
        return QStringLiteral("the audio would last longer than 60 minutes");
    if (request.format == ExportFormat::Midi && !midi::fits(score))
        return QStringLiteral("the melody is too long for a MIDI file");
    return {};
}

QString play(const Score &score, const ExportRequest &request)
{
    QString error;
    const std::optional<QString> soundFont = audio::findSoundFont(request.soundFont, &error);
    if (!soundFont)
        return error;
    const std::unique_ptr<audio::Synthesizer> synthesizer = audio::Synthesizer::create(*soundFont, &error);
    if (!synthesizer
        || !synthesizer->play(midi::standardMidiFile(score, request.performance),
                              audio::seconds(score, request.performance), &error))
        return error;
    return {};
}

QString writeAudio(const Score &score, const ExportRequest &request, PendingOutput &output)
{
    QString error;
    const std::optional<QString> soundFont = audio::findSoundFont(request.soundFont, &error);
    if (!soundFont)
        return error;
    const std::unique_ptr<audio::Synthesizer> synthesizer = audio::Synthesizer::create(*soundFont, &error);
    if (!synthesizer || !output.create(&error))
        return error;
    const audio::FileType type = request.format == ExportFormat::Wav ? audio::FileType::Wav
                                                                     : audio::FileType::Flac;
    synthesizer->render(score, request.performance, output.temporaryPath(), type, &error);
    return error;
}

QString writeOutput(const Score &score, const ExportRequest &request)
{
    if (isSameFile(request.melodyPath, request.outputPath))
        return QStringLiteral("%1: the output would replace the melody file").arg(request.outputPath);
    PendingOutput output(request.outputPath);
    QString error;
    if (isAudio(request.format)) {
        error = writeAudio(score, request, output);
    } else {
        const QByteArray bytes = request.format == ExportFormat::Midi
            ? midi::standardMidiFile(score, request.performance)
            : musicxml::partwiseScore(score, request.performance);
        if (output.create(&error))
            output.write(bytes, &error);
    }
    if (error.isEmpty())
        output.commit(&error);
    return error;
}

}  // namespace

std::optional<ExportFormat> formatFromName(const QString &name)
{
    if (name == QLatin1String("midi"))
        return ExportFormat::Midi;
    if (name == QLatin1String("musicxml"))
        return ExportFormat::MusicXml;
    if (name == QLatin1String("wav"))
        return ExportFormat::Wav;
    if (name == QLatin1String("flac"))
        return ExportFormat::Flac;
    return std::nullopt;
}

std::optional<ExportFormat> formatFromExtension(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("mid") || suffix == QLatin1String("midi"))
        return ExportFormat::Midi;
    if (suffix == QLatin1String("musicxml") || suffix == QLatin1String("xml"))
        return ExportFormat::MusicXml;
    return formatFromName(suffix);
}

ExportOutcome runExport(const ExportRequest &request)
{
    ExportOutcome outcome;
    const std::optional<MelodySource> source = loadMelodyFile(request.melodyPath, &outcome.error);
    if (!source)
        return outcome;
    const Score score = buildScore(*source, &outcome.warnings);
    outcome.error = checkScore(score, request);
    if (!outcome.error.isEmpty())
        return outcome;
    outcome.error = request.outputPath.isEmpty() ? play(score, request) : writeOutput(score, request);
    return outcome;
}
