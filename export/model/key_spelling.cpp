// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/key_spelling.h"

#include "core/modes.h"
#include "core/scale.h"

#include <QString>

#include <algorithm>
#include <array>

namespace spelling {

namespace {

// Letters in the order a signature adds sharps; flats come in reverse.
constexpr std::array<char, 7> kSharpOrder = {'F', 'C', 'G', 'D', 'A', 'E', 'B'};

// Signature of each major key by its tonic's pitch class, with the fewer
// accidentals: Db (5 flats) rather than C# (7 sharps); F# rather than Gb
// where the mode's root has no letter of its own.
constexpr std::array<int, 12> kMajorFifths = {0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};

int mod12(int value)
{
    return ((value % 12) + 12) % 12;
}

int signatureAlter(char letter, int fifths)
{
    for (int i = 0; i < 7; ++i) {
        if (kSharpOrder[i] == letter) {
            if (fifths > 0 && i < fifths)
                return 1;
            if (fifths < 0 && 6 - i < -fifths)
                return -1;
        }
    }
    return 0;
}


}  // namespace

std::optional<int> pitchClassOf(const QString &noteName)
{
    for (int i = 0; i < 12; ++i) {
        if (scale::kChromaticNames[i] == noteName)
            return i;
    }
    return std::nullopt;
}

KeySignature keySignature(int rootPitchClass, int modeIndex)
{
    const int tonic = mod12(rootPitchClass - modes::semitonesAboveMajorTonic(modeIndex));
    const int fewer = kMajorFifths[tonic];
    // The same scale spelt the other way round, twelve fifths away.
    const int other = fewer > 0 ? fewer - 12 : fewer + 12;
    // A key named by a plain letter keeps it: F Locrian is written with six
    // flats, not as E# with six sharps.
    const auto natural = std::find(kNaturalPitchClass.begin(), kNaturalPitchClass.end(), rootPitchClass);
    if (natural != kNaturalPitchClass.end() && qAbs(other) <= 7) {
        const char letter = kLetters[natural - kNaturalPitchClass.begin()];
        if (signatureAlter(letter, fewer) != 0 && signatureAlter(letter, other) == 0)
            return {other, modeIndex, rootPitchClass};
    }
    return {fewer, modeIndex, rootPitchClass};
}

SpelledPitch spell(int midi, const KeySignature &key, int preferredAlter)
{
    const int pitchClass = mod12(midi);
    for (int i = 0; i < 7; ++i) {
        const int alter = signatureAlter(kLetters[i], key.fifths);
        if (mod12(kNaturalPitchClass[i] + alter) == pitchClass)
            return spelledAs(i, alter, midi);
    }
    for (int i = 0; i < 7; ++i) {
        if (kNaturalPitchClass[i] == pitchClass)
            return spelledAs(i, 0, midi);
    }
    // A black key outside the scale: the sharp of the letter below, or the
    // flat of the letter above.
    const bool sharp = preferredAlter != 0 ? preferredAlter > 0 : key.fifths >= 0;
    for (int i = 0; i < 7; ++i) {
        if (sharp && kNaturalPitchClass[i] + 1 == pitchClass)
            return spelledAs(i, 1, midi);
        if (!sharp && kNaturalPitchClass[i] - 1 == pitchClass)
            return spelledAs(i, -1, midi);
    }
    return spelledAs(0, 0, midi);  // not reached: every pitch class has a spelling
}

SpelledPitch spelledAs(int letterIndex, int alter, int midi)
{
    SpelledPitch pitch;
    pitch.step = kLetters[letterIndex];
    pitch.alter = alter;
    pitch.midi = midi;
    // The octave of the letter without its accidental: Cb5 sounds as B4, and
    // B#3 as C4. Every key spelt here lies above MIDI 0.
    pitch.octave = (midi - alter) / 12 - 1;
    return pitch;
}

}  // namespace spelling
