// SPDX-License-Identifier: GPL-3.0-or-later
// A degree command through the main window, on a listing that starts empty
// (the header alone) and on one of 100,000 lines. The window adds only the
// new entry to its text box, so both should cost about the same: the goal is
// a ratio below 2. The iteration count is fixed so that the empty listing
// stays short over the run.
#include "testsupport/fake_platform.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <benchmark/benchmark.h>

static void degreeCommandOnLongListing(benchmark::State &run)
{
    FakePlatform platform;
    MainWindow window(platform, std::chrono::milliseconds(0));
    QString listing = QStringLiteral("Note\tDuration");
    for (int64_t i = 0; i < run.range(0); ++i)
        listing += QStringLiteral("\r\nC\t1");
    window.state().melodyListing.setText(listing);
    window.refresh();
    window.findChild<QComboBox *>(QStringLiteral("cmbMode"))->activated(0);
    window.findChild<QComboBox *>(QStringLiteral("cmbKey"))->activated(0);
    auto *root = window.findChild<QPushButton *>(QStringLiteral("cmdRoot"));
    for (auto _ : run)
        root->click();
    run.SetItemsProcessed(run.iterations());
}
BENCHMARK(degreeCommandOnLongListing)->Arg(0)->Arg(100000)->Iterations(2000);

int main(int argc, char **argv)
{
    int qtArgc = 3;
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    char *qtArgv[] = {argv[0], platformOption, offscreen, nullptr};
    QApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
