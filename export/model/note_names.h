// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/score.h"

#include <QString>

// Note and key names as a reader sees them, with ♭ and ♯.
namespace notenames {

// "♭", "♯♯", "": the signs of sharps (positive) or flats (negative).
QString accidentals(int alter);

// "E♭", "F♯", "C": the letter and its accidentals.
QString noteName(const SpelledPitch &pitch);

// "D Dorian", "E♭ Major": the root as the key spells it and the mode.
QString keyTitle(const KeySignature &key);

// The root of the key, spelt as the key spells it, in the octave from
// middle C up.
SpelledPitch rootOf(const KeySignature &key);

}  // namespace notenames
