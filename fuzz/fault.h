// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

// A broken invariant is a finding like a crash: print it and abort, so that
// libFuzzer keeps the input.
inline void abortOnFault(const QString &fault)
{
    if (fault.isEmpty())
        return;
    std::fprintf(stderr, "Invariant broken: %s\n", qPrintable(fault));
    std::abort();
}
