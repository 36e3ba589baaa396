// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/modes.h"
#include "core/scale.h"
#include "settings/scale_selection.h"
#include "state/main_state.h"

// A state whose mode and key lists hold their entries and have the given
// positions chosen, as the settings panel leaves it.
inline MainState stateWithScale(int mode, int key)
{
    MainState state;
    fillChromaticNames(state);
    state.modeList.entries = modes::listEntries();
    for (const QString &name : scale::kChromaticNames)
        state.keyList.entries.append(name);
    state.modeList.selected = mode;
    modeSelection(state);
    state.keyList.selected = key;
    keySelection(state);
    return state;
}

inline MainState cMajor()
{
    return stateWithScale(0, 0);
}
