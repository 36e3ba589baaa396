// SPDX-License-Identifier: GPL-3.0-or-later
// tunovo-export: melody files as MIDI, MusicXML or audio, or played.
#include "app/export_options.h"
#include "core/version.h"
#include "export/export_job.h"
#include "export/fluid_api.h"
#include "export/interruption.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

void printError(const QString &message)
{
    std::fprintf(stderr, "tunovo-export: %s\n", qPrintable(message));
}

int usageError(const ExportOptions &options, const QString &message)
{
    printError(message);
    std::fputs(qPrintable(options.helpText()), stderr);
    return kUsageError;
}

// Ends the program by the signal that interrupted it, so that a shell loop
// around it stops too; the signal's default action is restored first.
[[noreturn]] void endBySignal(int signal)
{
    std::fflush(stderr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(kFailed);
}

}  // namespace

int main(int argc, char *argv[])
{
    // A file-size limit then fails the write with its own message, and the
    // incomplete output is removed.
    std::signal(SIGXFSZ, SIG_IGN);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tunovo-export"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TUNOVO_VERSION));

    ExportOptions options;
    QString error;
    const std::optional<ExportPlan> plan = options.parse(QCoreApplication::arguments(), &error);
    if (!plan)
        return usageError(options, error);
    if (options.helpAsked()) {
        std::fputs(qPrintable(options.helpText()), stdout);
        return 0;
    }
    if (options.versionAsked()) {
        std::printf("tunovo-export %s\n", TUNOVO_VERSION);
        return 0;
    }

    showSoundLibraryMessages(plan->verbose);
    watchInterruptions();
    int exitCode = 0;
    for (const ExportRequest &request : plan->requests) {
        const ExportOutcome outcome = runExport(request);
        for (const QString &warning : outcome.warnings)
            printError(warning);
        if (!outcome.error.isEmpty()) {
            printError(outcome.error);
            exitCode = kFailed;
        }
        if (interrupted()) {
            if (plan->playing)
                endBySignal(interruptingSignal());
            return kFailed;
        }
    }
    return exitCode;
}
