// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the main window shown, with the splash wait at zero, against a
// bare QMainWindow with a menu bar shown and closed the same way. Each run is
// a fresh process, so wall time includes everything a user waits for, and
// the child's peak memory (resident set) is read back from the kernel.
// Goals: at most 1.25 times the bare window's wall time and 1.10 times its
// peak memory, on the median of at least ten runs of BM_StartUpRatio.
#include "bench/child_process.h"
#include "ui/main_window.h"
#include "ui/process_settings.h"
#include "ui/qt_platform.h"

#include <QApplication>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::string selfPath;

// One start of this executable as a child in the given role.
std::optional<bench::ChildRun> timeChild(const char *role)
{
    return bench::runChild({selfPath, "--child", role});
}

void measure(benchmark::State &run, const char *role)
{
    double peak = 0;
    for (auto _ : run) {
        const std::optional<bench::ChildRun> child = timeChild(role);
        if (!child) {
            run.SkipWithError("the child process failed");
            return;
        }
        peak = std::max(peak, child->peakKiB);
        run.SetIterationTime(child->seconds);
    }
    run.counters["peak_rss_KiB"] = peak;
}

void BM_Reference_BareMainWindow(benchmark::State &run) { measure(run, "bare"); }
void BM_StartUp(benchmark::State &run) { measure(run, "tunovo"); }

// The two side by side, alternating; the ratios are of the medians.
void BM_StartUpRatio(benchmark::State &run)
{
    const auto runs = bench::alternate(run, [] { return timeChild("bare"); }, [] { return timeChild("tunovo"); });
    if (!runs)
        return;
    const double bareTime = bench::median(runs->reference, &bench::ChildRun::seconds);
    const double ownTime = bench::median(runs->measured, &bench::ChildRun::seconds);
    run.counters["time_ratio"] = ownTime / bareTime;
    run.counters["rss_ratio"] = bench::median(runs->measured, &bench::ChildRun::peakKiB)
        / bench::median(runs->reference, &bench::ChildRun::peakKiB);
    run.counters["bare_ms"] = 1000 * bareTime;
    run.counters["tunovo_ms"] = 1000 * ownTime;
}

// The child: shows its window, waits until it is on screen, then closes it.
int child(const std::string &role, int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;  // start-up writes its scratch file here
    QDir::setCurrent(folder.path());
    if (role == "bare") {
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("Exit"));
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        window.close();
        return 0;
    }
    process_settings::apply();  // as the program's main() does
    QtPlatform platform;
    MainWindow window(platform, std::chrono::milliseconds(0));
    window.startUp();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.close();
    return 0;
}

}  // namespace

BENCHMARK(BM_Reference_BareMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartUpRatio)->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--child") {
        const std::string role = argv[2];
        int qtArgc = 1;
        return child(role, qtArgc, argv);
    }
    selfPath = bench::selfPath(argv[0]);
    return bench::runOnOffscreenWindows(argc, argv);
}
