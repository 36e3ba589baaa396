// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/scale_selection.h"

#include "core/modes.h"
#include "core/scale.h"
#include "state/main_state.h"

void fillChromaticNames(MainState &state)
{
    state.chromaticNames = scale::kChromaticNames;
}

void modeSelection(MainState &state)
{
    // With nothing selected there is no mode to show.
    if (!state.modeList.hasSelection())
        return;
    state.modeText = state.modeList.selectedText();
    setModeSteps(state);
    state.keyList.enabled = true;
}

void keySelection(MainState &state)
{
    if (!state.keyList.hasSelection())
        return;
    const QString key = state.keyList.selectedText();
    state.keyText = key;
    state.keyHeadText = key;
    state.degreeNames[0] = key;
    buildScale(state);
    enableDegrees(state);
}

void setModeSteps(MainState &state)
{
    const int m = state.modeList.selected;
    if (m >= 0 && m < int(modes::kModes.size()))
        state.modeSteps = modes::kModes[m].steps;
}

void readKeyPitch(const MainState &state, qint16 &pitch)
{
    const int k = state.keyList.selected;
    if (k >= 0 && k <= 11)
        pitch = qint16(k + 1);
}

void buildScale(MainState &state)
{
    qint16 p = 0;
    readKeyPitch(state, p);
    // Degrees 1 to 7, second to octave; the root is the key itself.
    for (std::size_t degree = 1; degree <= 7; ++degree) {
        p += state.modeSteps[degree - 1];
        if (p > 12)
            p -= 12;
        // Guards the table read for the one case the window never allows:
        // no key selected, so p never left 0.
        state.degreeNames[degree] = p >= 1 && p <= 12 ? state.chromaticNames[p - 1] : QString();
    }
}

void enableDegrees(MainState &state)
{
    for (Control &command : state.degreeCommands)
        command.enabled = true;
}
