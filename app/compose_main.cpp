// SPDX-License-Identifier: GPL-3.0-or-later
// tunovo-compose: melody files made by the window's own rules, without it.
#include "compose/console/compose_options.h"
#include "compose/console/composition.h"
#include "compose/console/melody_output.h"
#include "core/standard_streams.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <csignal>
#include <cstdio>

namespace {

constexpr int kFailed = 1;

volatile std::sig_atomic_t stopSignal = 0;

void rememberStop(int signal)
{
    stopSignal = signal;
}

void printError(const QString &message)
{
    std::fprintf(stderr, "tunovo-compose: %s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char *argv[])
{
    // Before any file is opened, which could take a closed stream's number.
    holdClosedStandardStreams();
    // A file-size limit fails the write like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);

    QCoreApplication app(argc, argv);
    ComposeOptions options;
    QString error;
    const std::optional<CompositionPlan> plan = options.parse(QCoreApplication::arguments(), &error);
    if (const std::optional<int> ending = options.exitCodeAfterParsing(plan.has_value(), error))
        return *ending;
    // Qt reads a name that is not UTF-8 with U+FFFD in it: another name.
    if (plan->output.contains(QChar::ReplacementCharacter)) {
        printError(QStringLiteral("this folder name is not valid UTF-8, and would be taken as another "
                                  "one's; rename the folder"));
        return kFailed;
    }

    const quint64 seed = plan->seed ? *plan->seed : QRandomGenerator::system()->generate64();
    const std::vector<QByteArray> melodies = composeMelodies(plan->choices, plan->count, seed);
    if (plan->output == kStandardOutput) {
        error = melodyoutput::writeToStandardOutput(melodies.front());
    } else {
        // Ctrl+C and SIGTERM while the files are written end the run with
        // none of them in place.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signal, rememberStop);
        error = melodyoutput::writeFiles(plan->output, melodies, [] { return stopSignal != 0; });
    }
    if (!error.isEmpty()) {
        printError(error);
        return kFailed;
    }
    return 0;
}
