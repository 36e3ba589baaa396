// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/reduce.h"

#include "compose/loop.h"
#include "state/main_state.h"

namespace {

// Appends the slot at c, or the pair c, c + 1 merged into one note of
// mergedDuration when their entries are equal.
void mergePair(MainState &state, int &c, int n, Duration mergedDuration)
{
    if (c + 1 < n && state.slotEntries[c] == state.slotEntries[c + 1]) {
        state.melodyListing.append(listing::entry(state.slotNotes[c + 1], mergedDuration));
        ++c;
    } else {
        state.melodyListing.append(state.slotEntries[c]);
    }
}

// Each appends one entry for the slot at c; when it equals the next slot the
// pair is merged and c moves on to the second slot of the pair.
void mergeQuarter(MainState &state, int &c, int n)
{
    mergePair(state, c, n, Duration::Half);
}

void mergeHalf(MainState &state, int &c, int n)
{
    mergePair(state, c, n, Duration::Whole);
}

}  // namespace

void reduceMelody(MainState &state)
{
    const std::optional<int> n = loopLength(state.loopLengthText);
    if (!n)
        return;

    state.melodyListing.reset();
    for (int c = 0; c < *n; ++c) {
        if (state.slotDurations[c] == Duration::Quarter)
            mergeQuarter(state, c, *n);
        if (state.slotDurations[c] == Duration::Half)
            mergeHalf(state, c, *n);
        if (state.slotDurations[c] == Duration::Whole)
            state.melodyListing.append(state.slotEntries[c]);
    }
}

