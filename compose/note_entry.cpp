// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/note_entry.h"

#include "state/main_state.h"
#include "state/random_draw.h"

namespace {

// Sets duration to that of the last marked of the three marks, quarter, half
// and whole, or leaves it when none is marked.
void takeMarkedDuration(Duration &duration, const std::array<bool, kDurations.size()> &marked)
{
    for (std::size_t i = 0; i < kDurations.size(); ++i) {
        if (marked[i])
            duration = kDurations[i];
    }
}

}  // namespace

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
    takeMarkedDuration(state.currentDuration, {state.quarterNotesItem.checked, state.halfNotesItem.checked,
                                               state.wholeNotesItem.checked});
    if (state.randomDurationsItem.checked)
        randomDuration(state, platform);
    if (state.manualDurationsItem.checked)
        optionDuration(state);
}

void randomDuration(MainState &state, Platform &platform)
{
    const qint16 draw = drawRandom(state, platform, qint16(kDurations.size()));
    if (draw >= 0 && draw < qint16(kDurations.size()))
        state.currentDuration = kDurations[std::size_t(draw)];
}

void optionDuration(MainState &state)
{
    // With no button selected the duration keeps its last value.
    takeMarkedDuration(state.currentDuration, {state.quarterNotesOption.selected, state.halfNotesOption.selected,
                                               state.wholeNotesOption.selected});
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
