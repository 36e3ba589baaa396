// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/program_run.h"

// Runs the tunovo-export program that the build made.
namespace exportprocess {

using Run = programrun::Run;

inline Run run(const QStringList &arguments, int timeoutMs = 60000)
{
    return programrun::run(QStringLiteral(TUNOVO_EXPORT_PROGRAM), arguments, timeoutMs);
}

}  // namespace exportprocess
