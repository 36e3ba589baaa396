// SPDX-License-Identifier: GPL-3.0-or-later
// tunovo-export: a melody file as MIDI, MusicXML or audio, or played.
#include "core/version.h"
#include "export/export_job.h"
#include "export/interruption.h"
#include "export/shown_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <optional>

namespace {

constexpr int kUsageError = 2;

// Messages quote file names and texts from files: no control character in
// them reaches the terminal raw.
void printError(const QString &message)
{
    std::fprintf(stderr, "tunovo-export: %s\n", qPrintable(withoutControls(message)));
}

// An argument as bytes that can be read: printable ASCII kept, every other
// byte as an escape.
QString escapedBytes(const QByteArray &bytes)
{
    QString shown;
    for (const char byte : bytes) {
        const auto code = uchar(byte);
        if (code >= 0x20 && code < 0x7f)
            shown += QLatin1Char(byte);
        else
            shown += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
    }
    return shown;
}

// The first argument that Qt would turn into another name (bytes that are
// not UTF-8 become U+FFFD), or nothing. Such a name would read or write
// another file than the one named.
std::optional<QByteArray> argumentQtCannotHold(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (QFile::encodeName(QFile::decodeName(argument)) != argument)
            return argument;
    }
    return std::nullopt;
}

// A number from the command line within [low, high], or nothing.
std::optional<int> numberIn(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

struct Options {
    QCommandLineParser parser;
    QCommandLineOption format{{QStringLiteral("f"), QStringLiteral("format")},
                              QStringLiteral("Output format: midi, musicxml, wav or flac "
                                             "(default: from OUTPUT's extension)."),
                              QStringLiteral("format")};
    QCommandLineOption tempo{QStringLiteral("tempo"),
                             QStringLiteral("Quarter notes a minute, 20 to 300 (default 120)."),
                             QStringLiteral("bpm"), QStringLiteral("120")};
    QCommandLineOption instrument{QStringLiteral("instrument"),
                                  QStringLiteral("General MIDI program, 1 to 128 (default 1, piano)."),
                                  QStringLiteral("n"), QStringLiteral("1")};
    QCommandLineOption soundFont{QStringLiteral("soundfont"),
                                 QStringLiteral("Sound font for audio and playing (default: the "
                                                "system's General MIDI sound font)."),
                                 QStringLiteral("file")};
    QCommandLineOption play{QStringLiteral("play"),
                            QStringLiteral("Play the melody on the sound device instead of "
                                           "writing OUTPUT; Ctrl+C stops it.")};

    Options()
    {
        parser.setApplicationDescription(
            QStringLiteral("Exports a Tunovo melody file as MIDI, MusicXML, WAV or FLAC, or plays it."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({format, tempo, instrument, soundFont, play});
        parser.addPositionalArgument(QStringLiteral("MELODY"), QStringLiteral("The melody file (.tnf)."));
        parser.addPositionalArgument(QStringLiteral("OUTPUT"),
                                     QStringLiteral("The file to write; none with --play."),
                                     QStringLiteral("[OUTPUT]"));
    }

    // The request the command line makes, or nothing with the reason.
    std::optional<ExportRequest> request(QString *error) const
    {
        const QStringList files = parser.positionalArguments();
        const bool playing = parser.isSet(play);
        if (files.size() != (playing ? 1 : 2)) {
            *error = playing ? QStringLiteral("--play takes the melody file alone")
                             : QStringLiteral("a melody file and an output file are needed");
            return std::nullopt;
        }
        if (!playing && files.at(1).isEmpty()) {
            *error = QStringLiteral("the output file name is empty");
            return std::nullopt;
        }
        ExportRequest request;
        request.melodyPath = files.at(0);
        request.outputPath = playing ? QString() : files.at(1);
        request.soundFont = parser.value(soundFont);

        const std::optional<int> bpm = numberIn(parser.value(tempo), 20, 300);
        const std::optional<int> program = numberIn(parser.value(instrument), 1, 128);
        if (!bpm || !program) {
            *error = !bpm ? QStringLiteral("--tempo takes a whole number from 20 to 300")
                          : QStringLiteral("--instrument takes a whole number from 1 to 128");
            return std::nullopt;
        }
        request.performance = {*bpm, *program};

        if (playing)
            return request;
        const std::optional<ExportFormat> chosen = parser.isSet(format)
            ? formatFromName(parser.value(format))
            : formatFromExtension(request.outputPath);
        if (!chosen) {
            *error = parser.isSet(format)
                ? QStringLiteral("unknown format \"%1\"").arg(parser.value(format))
                : QStringLiteral("cannot tell the format from \"%1\"; name it with --format")
                      .arg(request.outputPath);
            return std::nullopt;
        }
        request.format = *chosen;
        return request;
    }
};

int usageError(const Options &options, const QString &message)
{
    printError(message);
    std::fputs(qPrintable(options.parser.helpText()), stderr);
    return kUsageError;
}

}  // namespace

int main(int argc, char *argv[])
{
    // Before Qt starts any thread of its own.
    watchInterruptions();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tunovo-export"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TUNOVO_VERSION));

    Options options;
    if (!options.parser.parse(QCoreApplication::arguments()))
        return usageError(options, options.parser.errorText());
    // Qt prints the usage (--help-all with Qt's own options) or the version
    // and ends the program.
    for (const char *shown : {"help", "help-all", "version"})
        if (options.parser.isSet(QLatin1String(shown)))
            options.parser.process(QCoreApplication::arguments());

    if (const std::optional<QByteArray> name = argumentQtCannotHold(argc, argv)) {
        printError(QStringLiteral("\"%1\": this name is not valid UTF-8, and would be taken as another "
                                  "file's; rename the file")
                       .arg(escapedBytes(*name)));
        return 1;
    }

    QString error;
    const std::optional<ExportRequest> request = options.request(&error);
    if (!request)
        return usageError(options, error);

    const ExportOutcome outcome = runExport(*request);
    for (const QString &warning : outcome.warnings)
        printError(warning);
    if (!outcome.error.isEmpty()) {
        printError(outcome.error);
        return 1;
    }
    return 0;
}
