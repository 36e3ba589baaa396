// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct MainState;

// Rebuilds the listing from the slots of the last Normal melody, merging
// equal neighbouring quarter notes into halves and half notes into wholes.
void reduceMelody(MainState &state);

// Each appends one entry for the slot at c; when it equals the next slot the
// pair is merged and c moves on to the second slot of the pair.
void mergeQuarter(MainState &state, int &c, int n);
void mergeHalf(MainState &state, int &c, int n);
