// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/chords.h"

#include <vector>

// Where the chord track's hands lie: each chord in close position, led from
// the chord before by the shortest move of its top note.
namespace voicing {

// The keys that the chords take: from C3 up to G4, or to B4 with sevenths.
inline constexpr int kLowestChordKey = 48;
inline constexpr int kHighestTriadKey = 67;
inline constexpr int kHighestSeventhKey = 71;

// The MIDI keys of each chord, lowest first: the first in root position on
// the lowest root from C3; each later one in the close position,
// among all that fit the range, whose top note is nearest the top note
// before, the lower of two as near.
std::vector<std::vector<int>> voicedChords(const std::vector<PlacedChord> &chords, int highestKey);

}  // namespace voicing
