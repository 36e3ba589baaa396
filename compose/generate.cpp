// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/generate.h"

#include "compose/kestrian.h"
#include "compose/loop.h"
#include "compose/note_entry.h"
#include "core/main_state.h"
#include "core/random.h"

void generate(MainState &state, Platform &platform)
{
    if (!loopLength(state.lblTopNum))
        return;
    if (state.mnunormal.checked)
        generateNormal(state, platform);
    if (state.mnukestrian.checked)
        generateKestrian(state, platform);
    if (state.mnunormal.checked)
        state.mnuReduc.enabled = true;
}

void generateNormal(MainState &state, Platform &platform)
{
    const std::optional<int> n = loopLength(state.lblTopNum);
    if (!n)
        return;

    state.Text1.reset();
    state.npVal = 0;
    for (int i = 0; i != *n - 1; ++i) {
        drawRandom(state, platform, kLoopDrawSize);
        if (const std::optional<Degree> degree = loopDegree(state.rVal)) {
            degreeCommand(state, platform, *degree);
            state.melNotes[i] = noteText(state, *degree);
        } else {
            enterNote(state, platform, listing::kRestText);
            state.melNotes[i] = listing::kRestText;
        }
        ++state.npVal;
    }

    // The closing note: root, third or fifth, never a rest.
    drawRandom(state, platform, kClosingDrawSize);
    const Degree closing = closingDegree(state.rVal);
    degreeCommand(state, platform, closing);
    state.melNotes[*n - 1] = noteText(state, closing);
}
