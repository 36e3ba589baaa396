// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/score.h"

// A melody moved by octaves, and a part written for a transposing
// instrument.
namespace transposition {

// Moves every note by whole octaves; the letters and the key stay.
void shiftOctaves(Score &score, int octaves);

// The highest MIDI key that the score sounds, or -1 without a note; the
// lowest, or 128 without a note.
int highestKey(const Score &score);
int lowestKey(const Score &score);

// The key that a part written the given semitones above the sound is in:
// the same mode on the moved root, its signature moved by the interval's
// fifths and kept within six sharps or flats (concert F# Major written a
// major sixth up is in Eb Major).
KeySignature writtenKey(const KeySignature &soundingKey, int semitones);

// How a notation program gets from the written note back to the sound, as
// a transposing part states it: the interval's letters and semitones within
// the octave, and whole octaves. The interval is the instrument's own (a
// major second for a B-flat one), whatever enharmonic key the part is in.
struct Interval {
    int diatonic = 0;
    int chromatic = 0;
    int octaveChange = 0;
};
Interval writtenToSounding(int semitones);

// A pitch of the sounding key as the part writes it: moved by the letters
// between the two keys' roots, so that the scale stays the scale.
SpelledPitch written(const SpelledPitch &sounding, const KeySignature &soundingKey, int semitones);

// The score as the part is written: every note moved, and the key moved.
Score writtenScore(const Score &score, int semitones);

}  // namespace transposition
