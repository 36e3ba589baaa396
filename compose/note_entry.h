// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct MainState;
class Platform;

// The eight scale degrees, in the order of their commands.
enum class Degree { Root, Second, Third, Fourth, Fifth, Sixth, Seventh, Octave };

// The five items of the Global Display menu, in menu order.
enum class DurationChoice { Quarter, Half, Whole, Random, Manual };

// The three Display Options buttons.
enum class DisplayOption { Quarter, Half, Whole };

// The note text of a degree's listing entry: its degree name field, with
// "^" in front for the octave.
QString noteText(const MainState &state, Degree degree);

// What a degree command and a rest have in common: takes the current
// duration, appends the note's entry to the listing and records it in slot
// nextSlot.
void enterNote(MainState &state, Platform &platform, const QString &noteText);

// A degree command: appends the degree's entry with the current duration to
// the listing and records it in slot nextSlot.
void degreeCommand(MainState &state, Platform &platform, Degree degree);

// Sets the current duration from the duration choice that carries the check mark.
void chooseDuration(MainState &state, Platform &platform);
void randomDuration(MainState &state, Platform &platform);
void optionDuration(MainState &state);

// A Global Display menu command: moves the check mark, and enables the
// Display Options buttons only for Manual.
void globalDisplayCommand(MainState &state, DurationChoice choice);

// Runs when a Display Options button becomes selected.
void displayOptionSelected(MainState &state, DisplayOption option);
