// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "compose/note_entry.h"

#include <QByteArray>

#include <optional>
#include <vector>

struct MainState;
class Platform;

// What each melody is made with. A setting is a position in its list in the
// window, or none for a draw, as the setting's Random button makes one.
struct CompositionChoices {
    std::optional<int> loopLength, timeSignature, mode, key;
    bool kestrian = false;
    DurationChoice durations = DurationChoice::Quarter;
};

// One melody, by the commands a user of the window runs for it: New, the
// four settings, the Global Display item, the Generation Style and Generate.
// Returns the bytes Save As would write then.
QByteArray composeMelody(MainState &state, Platform &platform, const CompositionChoices &choices);

// count melodies, one after another in one session that starts as the
// window starts, on the clock that seed gives.
std::vector<QByteArray> composeMelodies(const CompositionChoices &choices, int count, quint64 seed);
