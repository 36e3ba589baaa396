// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/score.h"

#include <QString>

#include <array>
#include <span>
#include <vector>

struct MelodySource;

enum class ChordKind { Major, Minor, Diminished };

// What makes each kind of chord, in the kinds' order: its tones in semitones
// above the root, root first, and what its symbol writes after the root (the
// "m" of "Dm").
struct ChordShape {
    ChordKind kind;
    std::array<int, 3> intervals;
    const char *suffix;
};
inline constexpr std::array<ChordShape, 3> kChordShapes = {{
    {ChordKind::Major, {0, 4, 7}, ""},
    {ChordKind::Minor, {0, 3, 7}, "m"},
    {ChordKind::Diminished, {0, 3, 6}, "dim"},
}};

// A triad of the melody's scale: its degree (0 for the first), the pitch
// class of its root and its kind.
struct Chord {
    int degree = 0;
    int root = 0;
    ChordKind kind = ChordKind::Major;

    bool operator==(const Chord &) const = default;

    const ChordShape &shape() const { return kChordShapes[size_t(kind)]; }
    // Semitones above the root of each tone in close root position.
    std::span<const int> intervals() const { return shape().intervals; }
    // Whether a note of this pitch class, in any octave, is one of its tones.
    bool hasTone(int pitchClass) const;
};

namespace chords {

// Whether the melody file names a mode and a key that the program knows:
// without them there is no scale to take triads from.
bool hasScale(const MelodySource &source);

// The seven triads of the key's scale, built on each degree with the third
// and fifth of the scale above it.
std::array<Chord, 7> triadsOf(const KeySignature &key);

// One chord a measure: the triad that the measure's notes weigh most,
// the first degree at the start and the end where it sounds at all, and the
// chord before in a measure without a note.
std::vector<Chord> chooseChords(const Score &score);

// The root as the key spells it, at the MIDI key from lowestKey up.
SpelledPitch rootPitch(const Chord &chord, const KeySignature &key, int lowestKey);

// "Bb", "Dm", "Bdim": the root as the key spells it and the kind.
QString chordName(const Chord &chord, const KeySignature &key);

}  // namespace chords
