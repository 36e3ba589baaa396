// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct MainState;
class Platform;

// The four settings of the panel, each with its list and Manual/Random pair.
enum class Setting { LoopLength, TimeSignature, Mode, Key };

// Fills the four lists and the note-name table and locks the degree
// commands, the key list, Reduce and the Display Options buttons.
void prepareSettingsPanel(MainState &state);

// Selects the entry at position in the setting's list and runs that list's
// selection behaviour at once, also when the entry was already selected.
void selectEntry(MainState &state, Setting setting, int position);

// Selection behaviours of the loop-length and time-signature lists (the mode
// and key lists have theirs in scale.h).
void loopLengthSelection(MainState &state);
void timeSignatureSelection(MainState &state);

// A setting's Manual button: clears the list's selection.
void chooseManually(MainState &state, Setting setting);
// A setting's Random button: draws a position and selects it.
void chooseRandomly(MainState &state, Platform &platform, Setting setting);

// Automatic selected: draws all four settings, then disables the 17
// settings controls.
void automaticSettingsSelected(MainState &state, Platform &platform);
// Manual selected (and run by New): re-enables the 17 settings controls.
void manualSettingsSelected(MainState &state);

// The New command.
void newMelody(MainState &state);
