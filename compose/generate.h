// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct MainState;
class Platform;

// The Generate command: checks the loop length, then runs the generator of
// the style that carries the check mark. Does nothing for a bad loop length.
void generate(MainState &state, Platform &platform);

// A Normal melody of N notes: N - 1 drawn among the eight degrees and a
// rest, then a closing root, third or fifth. Listed and kept in the slots.
void generateNormal(MainState &state, Platform &platform);
