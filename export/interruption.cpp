// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/interruption.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t interruptRequested = 0;

void requestInterrupt(int signal)
{
    // The signal number is stored rather than 1, so interruptingSignal can tell SIGINT from
    // SIGTERM. Both are nonzero, so interrupted() sees either.
    interruptRequested = signal;
}

}  // namespace

void watchInterruptions()
{
    std::signal(SIGINT, requestInterrupt);
    std::signal(SIGTERM, requestInterrupt);
}

bool interrupted()
{
    return interruptRequested != 0;
}

int interruptingSignal()
{
    return int(interruptRequested);
}
