// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/note_entry.h"

#include "core/main_state.h"
#include "core/random.h"

QString noteText(const MainState &state, Degree degree)
{
    const int index = int(degree);
    if (degree == Degree::Octave)
        return listing::kOctaveMark + state.degreeNames[index];
    return state.degreeNames[index];
}

void degreeCommand(MainState &state, Platform &platform, Degree degree)
{
    enterNote(state, platform, noteText(state, degree));
}

void enterNote(MainState &state, Platform &platform, const QString &noteText)
{
    chooseDuration(state, platform);
    const QString entry = listing::entry(noteText, state.currentDuration);
    state.melodyListing.append(entry);
    state.slotEntries[state.nextSlot] = entry;
    state.slotDurations[state.nextSlot] = state.currentDuration;
}

void chooseDuration(MainState &state, Platform &platform)
{
    if (state.quarterNotesItem.checked)
        state.currentDuration = 1;
    if (state.halfNotesItem.checked)
        state.currentDuration = 2;
    if (state.wholeNotesItem.checked)
        state.currentDuration = 4;
    if (state.randomDurationsItem.checked)
        randomDuration(state, platform);
    if (state.manualDurationsItem.checked)
        optionDuration(state);
}

void randomDuration(MainState &state, Platform &platform)
{
    drawRandom(state, platform, 3);
    switch (state.lastDraw) {
    case 0: state.currentDuration = 1; break;
    case 1: state.currentDuration = 2; break;
    case 2: state.currentDuration = 4; break;
    default: break;
    }
}

void optionDuration(MainState &state)
{
    // With no button selected the duration keeps its last value.
    if (state.quarterNotesOption.selected)
        state.currentDuration = 1;
    if (state.halfNotesOption.selected)
        state.currentDuration = 2;
    if (state.wholeNotesOption.selected)
        state.currentDuration = 4;
}

void globalDisplayCommand(MainState &state, DurationChoice choice)
{
    state.quarterNotesItem.checked = choice == DurationChoice::Quarter;
    state.halfNotesItem.checked = choice == DurationChoice::Half;
    state.wholeNotesItem.checked = choice == DurationChoice::Whole;
    state.randomDurationsItem.checked = choice == DurationChoice::Random;
    state.manualDurationsItem.checked = choice == DurationChoice::Manual;

    const bool manual = choice == DurationChoice::Manual;
    state.quarterNotesOption.enabled = manual;
    state.halfNotesOption.enabled = manual;
    state.wholeNotesOption.enabled = manual;
}

void displayOptionSelected(MainState &state, DisplayOption option)
{
    state.quarterNotesOption.selected = option == DisplayOption::Quarter;
    state.halfNotesOption.selected = option == DisplayOption::Half;
    state.wholeNotesOption.selected = option == DisplayOption::Whole;
}
