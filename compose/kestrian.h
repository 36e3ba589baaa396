// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

struct MainState;
class Platform;

// The two items of the Generation Style menu.
void chooseNormalStyle(MainState &state);
// Also disables the five Global Display items for the rest of the run.
void chooseKestrianStyle(MainState &state);

// Draws a loop of N quarter notes into kestrianLoop, then lists it as 4N
// entries: for each k, note k and three picked by a fixed rule of N.
void generateKestrian(MainState &state, Platform &platform);

// The 4N loop positions (1 to N) that generateKestrian lists for a loop of N.
QList<int> kestrianPattern(int n);
