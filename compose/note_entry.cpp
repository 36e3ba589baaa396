// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/note_entry.h"

#include "core/main_state.h"
#include "core/random.h"

QString noteText(const MainState &state, Degree degree)
{
    const int index = int(degree);
    if (degree == Degree::Octave)
        return listing::kOctaveMark + state.lblnote[index];
    return state.lblnote[index];
}

void degreeCommand(MainState &state, Platform &platform, Degree degree)
{
    enterNote(state, platform, noteText(state, degree));
}

void enterNote(MainState &state, Platform &platform, const QString &noteText)
{
    chooseDuration(state, platform);
    const QString entry = listing::entry(noteText, state.dur);
    state.Text1.append(entry);
    state.slotEntries[state.npVal] = entry;
    state.slotDurs[state.npVal] = state.dur;
}

void chooseDuration(MainState &state, Platform &platform)
{
    if (state.mnuQurtNo.checked)
        state.dur = 1;
    if (state.mnuHalfNo.checked)
        state.dur = 2;
    if (state.mnuWholeNo.checked)
        state.dur = 4;
    if (state.mnuRanPic.checked)
        randomDuration(state, platform);
    if (state.mnuManual.checked)
        optionDuration(state);
}

void randomDuration(MainState &state, Platform &platform)
{
    drawRandom(state, platform, 3);
    switch (state.rVal) {
    case 0: state.dur = 1; break;
    case 1: state.dur = 2; break;
    case 2: state.dur = 4; break;
    default: break;
    }
}

void optionDuration(MainState &state)
{
    // With no button selected dur keeps its last value.
    if (state.optQurtNo.selected)
        state.dur = 1;
    if (state.optHalfNo.selected)
        state.dur = 2;
    if (state.optWholeNo.selected)
        state.dur = 4;
}

void globalDisplayCommand(MainState &state, DurationChoice choice)
{
    state.mnuQurtNo.checked = choice == DurationChoice::Quarter;
    state.mnuHalfNo.checked = choice == DurationChoice::Half;
    state.mnuWholeNo.checked = choice == DurationChoice::Whole;
    state.mnuRanPic.checked = choice == DurationChoice::Random;
    state.mnuManual.checked = choice == DurationChoice::Manual;

    const bool manual = choice == DurationChoice::Manual;
    state.optQurtNo.enabled = manual;
    state.optHalfNo.enabled = manual;
    state.optWholeNo.enabled = manual;
}

void displayOptionSelected(MainState &state, DisplayOption option)
{
    state.optQurtNo.selected = option == DisplayOption::Quarter;
    state.optHalfNo.selected = option == DisplayOption::Half;
    state.optWholeNo.selected = option == DisplayOption::Whole;
}
