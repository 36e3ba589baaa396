// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/report.h"
#include "state/main_state.h"

// Writes the report into the scratch file, if there is one, the way Print
// and Print Preview do before they show it: a new file in the place of the
// entry. Returns false when the scratch file could not be written.
inline bool writeReport(const MainState &state)
{
    return writeScratchFile(state, report(state));
}
