// SPDX-License-Identifier: GPL-3.0-or-later
// tunovo-export: melody files as MIDI, MusicXML or audio, or played.
#include "export/job/export_options.h"
#include "export/job/export_job.h"
#include "core/standard_streams.h"
#include "export/writers/fluid_api.h"
#include "export/writers/interruption.h"
#include "export/model/shown_text.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

constexpr int kFailed = 1;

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

}  // namespace

int main(int argc, char *argv[])
{
    // Before any file is opened, which could take a closed stream's number.
    holdClosedStandardStreams();
    // Before Qt starts any thread of its own, so that every thread leaves
    // the signals to the watcher.
    watchInterruptions();
    // A file-size limit then fails the write with its own message, and the
    // incomplete output is removed.
    std::signal(SIGXFSZ, SIG_IGN);

    QCoreApplication app(argc, argv);
    ExportOptions options;
    QString error;
    const std::optional<ExportPlan> plan = options.parse(QCoreApplication::arguments(), &error);
    if (const std::optional<int> ending = options.exitCodeAfterParsing(plan.has_value(), withoutControls(error)))
        return *ending;
    if (options.instrumentsAsked()) {
        std::fputs(ExportOptions::instrumentsText().toUtf8().constData(), stdout);
        return 0;
    }
    if (const std::optional<QByteArray> name = argumentQtCannotHold(argc, argv)) {
        printError(QStringLiteral("\"%1\": this name is not valid UTF-8, and would be taken as another "
                                  "file's; rename the file")
                       .arg(escapedBytes(*name)));
        return kFailed;
    }

    showSoundLibraryMessages(plan->verbose);
    endBySignalWhenInterrupted(plan->playing);
    if (const ExportOutcome misuse = misusedInBatch(plan->requests); misuse.wrongUsage) {
        printError(misuse.error);
        ConsoleOptions::printTryHelp();
        return ConsoleOptions::kUsageErrorCode;
    }
    int exitCode = 0;
    for (const ExportRequest &request : plan->requests) {
        const ExportOutcome outcome = runExport(request);
        for (const QString &warning : outcome.warnings)
            printError(warning);
        if (!outcome.error.isEmpty()) {
            printError(outcome.error);
            if (outcome.wrongUsage)
                ConsoleOptions::printTryHelp();
            exitCode = std::max(exitCode, outcome.wrongUsage ? int(ConsoleOptions::kUsageErrorCode) : kFailed);
        }
        if (interrupted()) {
            if (plan->playing)
                endByInterruptingSignal();
            return kFailed;
        }
    }
    return exitCode;
}
