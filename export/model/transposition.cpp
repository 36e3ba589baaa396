// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/transposition.h"

#include "export/model/key_spelling.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace transposition {

namespace {

using spelling::kLetters;
using spelling::kNaturalPitchClass;

int mod(int value, int divisor)
{
    return ((value % divisor) + divisor) % divisor;
}

int letterIndex(char step)
{
    for (int i = 0; i < 7; ++i) {
        if (kLetters[i] == step)
            return i;
    }
    return 0;
}

int rootLetter(const KeySignature &key)
{
    return letterIndex(spelling::spell(60 + key.root, key).step);
}

// The fifths that an interval moves a key by: each semitone is seven
// fifths; within the octave +2 for a B-flat instrument, +3 for an E-flat,
// +1 for an F and -3 for an A one, from five flats to six sharps.
int fifthsOf(int semitones)
{
    const int fifths = mod(semitones * 7, 12);
    return fifths > 6 ? fifths - 12 : fifths;
}

// Letters between the sounding root and the written one, up for a part
// written higher: of the counts that reach the written root's letter, the
// one nearest to the semitones' share of the octaves.
int letterSteps(const KeySignature &soundingKey, int semitones)
{
    const int apart = mod(rootLetter(writtenKey(soundingKey, semitones)) - rootLetter(soundingKey), 7);
    const double share = semitones * 7 / 12.0;
    return apart + 7 * int(std::lround((share - apart) / 7));
}

}  // namespace

void shiftOctaves(Score &score, int octaves)
{
    for (ScoreNote &note : score.notes) {
        if (note.rest)
            continue;
        note.pitch.midi += 12 * octaves;
        note.pitch.octave += octaves;
    }
}

int highestKey(const Score &score)
{
    int highest = -1;
    for (const ScoreNote &note : score.notes) {
        if (!note.rest)
            highest = std::max(highest, note.pitch.midi);
    }
    return highest;
}

int lowestKey(const Score &score)
{
    int lowest = 128;
    for (const ScoreNote &note : score.notes) {
        if (!note.rest)
            lowest = std::min(lowest, note.pitch.midi);
    }
    return lowest;
}

KeySignature writtenKey(const KeySignature &soundingKey, int semitones)
{
    int fifths = soundingKey.fifths + fifthsOf(semitones);
    if (fifths > 6)
        fifths -= 12;
    else if (fifths < -6)
        fifths += 12;
    return {fifths, soundingKey.modeIndex, mod(soundingKey.root + semitones, 12)};
}

Interval writtenToSounding(int semitones)
{
    // Each fifth is four letters up; the octaves below or above add seven.
    const int steps = mod(4 * fifthsOf(semitones), 7) + 7 * ((semitones - mod(semitones, 12)) / 12);
    // Whole octaves go apart, as notation programs expect.
    const int octaves = steps / 7;
    return {-(steps - 7 * octaves), -(semitones - 12 * octaves), -octaves};
}

SpelledPitch written(const SpelledPitch &sounding, const KeySignature &soundingKey, int semitones)
{
    const KeySignature key = writtenKey(soundingKey, semitones);
    const int letter = mod(letterIndex(sounding.step) + letterSteps(soundingKey, semitones), 7);
    const int midi = sounding.midi + semitones;
    const int alter = mod(midi - kNaturalPitchClass[letter] + 6, 12) - 6;
    // A double sharp or flat reads worse than the other name of the key.
    if (qAbs(alter) > 1)
        return spelling::spell(midi, key, alter);
    return spelling::spelledAs(letter, alter, midi);
}

Score writtenScore(const Score &score, int semitones)
{
    Score moved = score;
    moved.key = writtenKey(score.key, semitones);
    for (ScoreNote &note : moved.notes) {
        if (!note.rest)
            note.pitch = written(note.pitch, score.key, semitones);
    }
    return moved;
}

}  // namespace transposition
