// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct MainState;

// Rebuilds the listing from the slots of the last Normal melody, merging
// equal neighbouring quarter notes into halves and half notes into wholes.
void reduceMelody(MainState &state);
