// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/voicing.h"

#include <algorithm>
#include <cstdlib>

namespace voicing {

namespace {

// The close position whose top note is top: every other tone in the octave
// below it. Lowest first.
std::vector<int> closeBelow(const Chord &chord, int top)
{
    std::vector<int> keys;
    for (const int above : chord.intervals())
        keys.push_back(top - (top - chord.root - above + 120) % 12);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<int> rootPosition(const Chord &chord, int lowestKey)
{
    const int root = lowestKey + (chord.root - lowestKey % 12 + 12) % 12;
    std::vector<int> keys;
    for (const int above : chord.intervals())
        keys.push_back(root + above);
    return keys;
}

std::vector<int> nearestTo(const Chord &chord, int previousTop, int lowestKey, int highestKey)
{
    std::vector<int> best;
    for (int top = lowestKey; top <= highestKey; ++top) {
        if (!chord.hasTone(top % 12))
            continue;
        std::vector<int> keys = closeBelow(chord, top);
        // Going up, a later top is as near only when it is higher.
        if (keys.front() >= lowestKey
            && (best.empty() || std::abs(top - previousTop) < std::abs(best.back() - previousTop)))
            best = std::move(keys);
    }
    return best;
}

}  // namespace

std::vector<std::vector<int>> voicedChords(const std::vector<PlacedChord> &chords, int highestKey)
{
    const int lowestKey = kLowestChordKey;
    std::vector<std::vector<int>> voiced;
    voiced.reserve(chords.size());
    for (const PlacedChord &placed : chords) {
        voiced.push_back(voiced.empty() ? rootPosition(placed.chord, lowestKey)
                                        : nearestTo(placed.chord, voiced.back().back(), lowestKey, highestKey));
    }
    return voiced;
}

}  // namespace voicing
