// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Child processes for the benchmarks that time a whole program, from spawn
// to exit, and read back its peak memory from the kernel.
#include <algorithm>
#include <chrono>
#include <optional>
#include <spawn.h>
#include <string>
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

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace bench
