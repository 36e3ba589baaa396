// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/score.h"

#include <QString>

#include <array>
#include <span>
#include <vector>

struct MelodySource;

enum class ChordKind { Major, Minor, Diminished, MajorSeventh, MinorSeventh, DominantSeventh, HalfDiminished };

// What makes each kind of chord, in the kinds' order: its tones in semitones
// above the root, root first, what its symbol writes after the root (the "m"
// of "Dm") and the kind's name in MusicXML.
struct ChordShape {
    ChordKind kind;
    int toneCount;
    std::array<int, 4> intervals;
    const char *suffix;
    const char *musicXmlKind;
};
inline constexpr std::array<ChordShape, 7> kChordShapes = {{
    {ChordKind::Major, 3, {0, 4, 7, 0}, "", "major"},
    {ChordKind::Minor, 3, {0, 3, 7, 0}, "m", "minor"},
    {ChordKind::Diminished, 3, {0, 3, 6, 0}, "dim", "diminished"},
    {ChordKind::MajorSeventh, 4, {0, 4, 7, 11}, "maj7", "major-seventh"},
    {ChordKind::MinorSeventh, 4, {0, 3, 7, 10}, "m7", "minor-seventh"},
    {ChordKind::DominantSeventh, 4, {0, 4, 7, 10}, "7", "dominant"},
    {ChordKind::HalfDiminished, 4, {0, 3, 6, 10}, "m7b5", "half-diminished"},
}};

// A chord of the melody's scale: its degree (0 for the first), the pitch
// class of its root and its kind.
struct Chord {
    int degree = 0;
    int root = 0;
    ChordKind kind = ChordKind::Major;

    bool operator==(const Chord &) const = default;

    const ChordShape &shape() const { return kChordShapes[size_t(kind)]; }
    // Semitones above the root of each tone in close root position.
    std::span<const int> intervals() const { return std::span(shape().intervals).first(size_t(shape().toneCount)); }
    // Whether a note of this pitch class, in any octave, is one of its tones.
    bool hasTone(int pitchClass) const;
};

// A chord as it is played: from its onset for its length, both in eighth
// notes from the melody's start. symbol is false where the chord equals the
// one before: no new chord symbol is written, but the chord is struck again.
struct PlacedChord {
    qint64 onset = 0;
    qint64 length = 0;
    Chord chord;
    bool symbol = true;

    bool operator==(const PlacedChord &) const = default;
};

// What the player asks of the harmony beyond the scale's triads.
struct HarmonyOptions {
    bool sevenths = false;       // the scale's seventh chords instead of its triads
    bool harmonicMinor = false;  // a minor melody's fifth degree takes a major chord
};

namespace chords {

// Whether the melody file names a mode and a key that the program knows:
// without them there is no scale to take chords from.
bool hasScale(const MelodySource &source);

// The seven triads of the key's scale, built on each degree with the third
// and fifth of the scale above it; the seven seventh chords add the seventh.
std::array<Chord, 7> triadsOf(const KeySignature &key);
std::array<Chord, 7> seventhsOf(const KeySignature &key);

// The lengths, in eighth notes, of the parts of a measure that each take a
// chord: the halves of 4/4, 3+2 quarters in 5/4, 4+3 in 7/4, the whole
// measure in every other meter.
std::vector<int> measureParts(const TimeSignature &time);

// A chord at the start of every part of every measure, chosen from the
// melody's notes there.
std::vector<PlacedChord> chooseChords(const Score &score, const HarmonyOptions &options);

// The root as the key spells it, at the MIDI key from lowestKey up.
SpelledPitch rootPitch(const Chord &chord, const KeySignature &key, int lowestKey);

// "Bb", "Dm", "Bdim", "G7": the root as the key spells it and the kind.
QString chordName(const Chord &chord, const KeySignature &key);

}  // namespace chords
