// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/writers/interruption.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace {

// Long enough for a loop that checks interrupted() to stop on its own and
// report; short enough that the program ends well within half a second.
constexpr std::chrono::milliseconds kGrace(50);

std::atomic<bool> interruptRequested{false};
std::atomic<int> signalReceived{0};
std::atomic<bool> endsBySignal{false};

std::mutex guard;  // over the three below
std::condition_variable workEnded;
int runningWork = 0;
QByteArray unfinishedFile;
std::function<void()> cleanupBeforeEnd;

// Everything here runs in an ordinary thread, not in a signal handler, so
// it may lock and wait.
[[noreturn]] void watch(sigset_t watched)
{
    for (;;) {
        int signal = 0;
        if (::sigwait(&watched, &signal) != 0)
            continue;
        signalReceived = signal;
        requestInterruption();
        std::unique_lock lock(guard);
        if (workEnded.wait_for(lock, kGrace, [] { return runningWork == 0; }))
            continue;  // the export stopped by itself and reports it
        if (cleanupBeforeEnd)
            cleanupBeforeEnd();
        if (!unfinishedFile.isEmpty())
            ::unlink(unfinishedFile.constData());
        static const char message[] = "tunovo-export: interrupted\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
        if (endsBySignal)
            endByInterruptingSignal();
        ::_exit(1);
    }
}

}  // namespace

void watchInterruptions()
{
    static std::once_flag started;
    std::call_once(started, [] {
        // Blocked here, before any other thread starts, so that every thread
        // (FluidSynth's too) leaves the watched to the watcher.
        sigset_t watched;
        sigemptyset(&watched);
        sigaddset(&watched, SIGINT);
        sigaddset(&watched, SIGTERM);
        ::pthread_sigmask(SIG_BLOCK, &watched, nullptr);
        std::thread(watch, watched).detach();
    });
}

bool interrupted()
{
    return interruptRequested;
}

void requestInterruption()
{
    interruptRequested = true;
}

InterruptibleWork::InterruptibleWork()
{
    const std::lock_guard lock(guard);
    ++runningWork;
}

InterruptibleWork::~InterruptibleWork()
{
    {
        const std::lock_guard lock(guard);
        --runningWork;
    }
    workEnded.notify_all();
}

void setUnfinishedFile(const QByteArray &name)
{
    const std::lock_guard lock(guard);
    unfinishedFile = name;
}

InterruptionCleanup::InterruptionCleanup(std::function<void()> cleanup)
{
    const std::lock_guard lock(guard);
    cleanupBeforeEnd = std::move(cleanup);
}

InterruptionCleanup::~InterruptionCleanup()
{
    const std::lock_guard lock(guard);
    cleanupBeforeEnd = nullptr;
}

bool finishUnlessInterrupted(const std::function<bool()> &finish)
{
    const std::lock_guard lock(guard);
    if (interrupted())
        return false;
    const bool finished = finish();
    unfinishedFile.clear();
    return finished;
}

void endBySignalWhenInterrupted(bool ends)
{
    endsBySignal = ends;
}

void endByInterruptingSignal()
{
    const int signal = signalReceived;
    if (signal != 0) {
        std::signal(signal, SIG_DFL);
        sigset_t raised;
        sigemptyset(&raised);
        sigaddset(&raised, signal);
        ::pthread_sigmask(SIG_UNBLOCK, &raised, nullptr);
        ::raise(signal);
    }
    ::_exit(1);
}
