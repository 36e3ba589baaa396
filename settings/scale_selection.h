// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct MainState;

// Turns the chosen mode and key into the names of the eight scale degrees.

// Fills chromaticNames with the twelve chromatic names.
void fillChromaticNames(MainState &state);

// Runs when an entry of the mode list becomes selected.
void modeSelection(MainState &state);
// Runs when an entry of the key list becomes selected.
void keySelection(MainState &state);

void setModeSteps(MainState &state);
// Sets pitch to the selected key's pitch number, or leaves it unchanged.
void readKeyPitch(const MainState &state, qint16 &pitch);
// Names the degrees above the root, second to octave, from the key's pitch
// and the mode's steps.
void buildScale(MainState &state);
void enableDegrees(MainState &state);
