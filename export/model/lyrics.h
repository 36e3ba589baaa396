// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/score.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// What is sung under the notes: nothing, the scale degrees, movable-do
// solfège, or the note names.
enum class Lyrics { None, Degrees, Solfege, Names };

namespace lyrics {

// The kinds by the names --lyrics takes: "degrees", "solfege", "names".
std::optional<Lyrics> named(QStringView name);

// The degree counted from the mode's root by letters, 1 to 7, with ♭ or ♯
// where the note lies below or above that degree of the major scale on the
// same root: "1", "♭3", "♯4".
QString degree(const SpelledPitch &pitch, const KeySignature &key);

// Movable do on the mode's root: do re mi fa sol la ti, the lowered degrees
// ra me se le te and the raised di ri fi si li.
QString solfege(const SpelledPitch &pitch, const KeySignature &key);

QString syllable(Lyrics kind, const SpelledPitch &pitch, const KeySignature &key);

// One entry for each piece of the score, in order: the syllable of each
// struck note, empty for rests and for the tied continuations of a note.
std::vector<QString> syllablesOf(const Score &score, Lyrics kind);

}  // namespace lyrics
