// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/generate.h"

#include "compose/kestrian.h"
#include "compose/loop.h"
#include "compose/note_entry.h"
#include "state/main_state.h"
#include "state/random_draw.h"

void generate(MainState &state, Platform &platform)
{
    if (!loopLength(state.loopLengthText))
        return;
    if (state.normalStyleItem.checked)
        generateNormal(state, platform);
    if (state.kestrianStyleItem.checked)
        generateKestrian(state, platform);
    if (state.normalStyleItem.checked)
        state.reduceItem.enabled = true;
}

void generateNormal(MainState &state, Platform &platform)
{
    const std::optional<int> n = loopLength(state.loopLengthText);
    if (!n)
        return;

    state.melodyListing.reset();
    state.nextSlot = 0;
    for (int i = 0; i != *n - 1; ++i) {
        if (const std::optional<Degree> degree = loopDegree(drawRandom(state, platform, kLoopDrawSize))) {
            degreeCommand(state, platform, *degree);
            state.slotNotes[i] = noteText(state, *degree);
        } else {
            enterNote(state, platform, listing::kRestText);
            state.slotNotes[i] = listing::kRestText;
        }
        ++state.nextSlot;
    }

    // The closing note: root, third or fifth, never a rest.
    const Degree closing = closingDegree(drawRandom(state, platform, kClosingDrawSize));
    degreeCommand(state, platform, closing);
    state.slotNotes[*n - 1] = noteText(state, closing);
}
