// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Child processes for the benchmarks that time a whole program, from spawn
// to exit, and read back its peak memory from the kernel; runs of it in
// turn with a reference, and the medians of what they measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <spawn.h>
#include <string>
#include <type_traits>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace bench {

struct ChildRun {
    double seconds = 0;
    double peakKiB = 0;
    std::string output;  // what the child wrote to its standard output
};

// Runs arguments[0] with the arguments to its end; nothing when it could not
// be started or did not exit with 0.
inline std::optional<ChildRun> runChild(std::vector<std::string> arguments)
{
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    ChildRun run;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(out[0], buffer, sizeof buffer)) > 0)
            run.output.append(buffer, std::size_t(got));
    }
    close(out[0]);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKiB = double(usage.ru_maxrss);
    return run;
}

// This executable, for a benchmark that runs itself as its child.
inline std::string selfPath(const char *argv0)
{
    char path[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string(argv0);
}

// Runs the benchmarks, with the windows of this process and of its children
// on Qt's offscreen platform unless another one is asked for.
inline int runOnOffscreenWindows(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of one figure of each result.
template <class Result>
double median(const std::vector<Result> &results, double Result::*figure)
{
    std::vector<double> values;
    for (const Result &result : results)
        values.push_back(result.*figure);
    return median(std::move(values));
}

// What a run returns when it worked: a ChildRun, or a benchmark's own record.
template <class Run>
using ResultOf = typename std::invoke_result_t<Run>::value_type;

// The results of one run per iteration; nothing, and the benchmark marked as
// failed, when a run failed.
template <class Run>
std::optional<std::vector<ResultOf<Run>>> everyIteration(benchmark::State &state, const Run &run)
{
    std::vector<ResultOf<Run>> results;
    for (auto _ : state) {
        auto result = run();
        if (!result) {
            state.SkipWithError("a child process failed");
            return std::nullopt;
        }
        results.push_back(std::move(*result));
    }
    return results;
}

template <class Result>
struct Alternated {
    std::vector<Result> reference;
    std::vector<Result> measured;
};

// The reference and the measured run in turn, once each per iteration, so
// that a change in the machine's load hits both alike.
template <class Reference, class Measured>
std::optional<Alternated<ResultOf<Reference>>> alternate(benchmark::State &state, const Reference &reference,
                                                        const Measured &measured)
{
    Alternated<ResultOf<Reference>> results;
    for (auto _ : state) {
        auto first = reference();
        auto second = measured();
        if (!first || !second) {
            state.SkipWithError("a child process failed");
            return std::nullopt;
        }
        results.reference.push_back(std::move(*first));
        results.measured.push_back(std::move(*second));
    }
    return results;
}

}  // namespace bench
