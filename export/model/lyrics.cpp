// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/lyrics.h"

#include "export/model/key_spelling.h"
#include "export/model/note_names.h"

#include <algorithm>
#include <array>

namespace lyrics {

namespace {

// Semitones of each degree of the major scale above its root.
constexpr std::array<int, 7> kMajorDegrees = {0, 2, 4, 5, 7, 9, 11};

// By semitones above do: the syllables of raised degrees, and of lowered
// ones; the degrees of the major scale are the same in both.
constexpr std::array<const char *, 12> kRaised = {"do", "di", "re", "ri", "mi", "fa",
                                                  "fi", "sol", "si", "la", "li", "ti"};
constexpr std::array<const char *, 12> kLowered = {"do", "ra", "re", "me", "mi", "fa",
                                                   "se", "sol", "le", "la", "te", "ti"};

int mod(int value, int by)
{
    return ((value % by) + by) % by;
}

int letterIndex(char step)
{
    return int(std::find(spelling::kLetters.begin(), spelling::kLetters.end(), step) - spelling::kLetters.begin());
}

// The degree (0 for the root) by letters, and how far the note lies from
// that degree of the major scale: -1 lowered, +1 raised.
struct Degree {
    int index;
    int alter;
    int semitones;  // above the root, within the octave
};

Degree degreeOf(const SpelledPitch &pitch, const KeySignature &key)
{
    const SpelledPitch root = notenames::rootOf(key);
    const int index = mod(letterIndex(pitch.step) - letterIndex(root.step), 7);
    const int semitones = mod(pitch.midi - key.root, 12);
    // A lowered root lies just below the octave: -1, not 11.
    const int alter = mod(semitones - kMajorDegrees[size_t(index)] + 6, 12) - 6;
    return {index, alter, semitones};
}

}  // namespace

std::optional<Lyrics> named(QStringView name)
{
    if (name == u"degrees")
        return Lyrics::Degrees;
    if (name == u"solfege")
        return Lyrics::Solfege;
    if (name == u"names")
        return Lyrics::Names;
    return std::nullopt;
}

QString degree(const SpelledPitch &pitch, const KeySignature &key)
{
    const Degree found = degreeOf(pitch, key);
    return notenames::accidentals(found.alter) + QString::number(found.index + 1);
}

QString solfege(const SpelledPitch &pitch, const KeySignature &key)
{
    const Degree found = degreeOf(pitch, key);
    const auto &syllables = found.alter < 0 ? kLowered : kRaised;
    return QLatin1String(syllables[size_t(found.semitones)]);
}

QString syllable(Lyrics kind, const SpelledPitch &pitch, const KeySignature &key)
{
    switch (kind) {
    case Lyrics::Degrees:
        return degree(pitch, key);
    case Lyrics::Solfege:
        return solfege(pitch, key);
    case Lyrics::Names:
        return notenames::noteName(pitch);
    case Lyrics::None:
        break;
    }
    return {};
}

std::vector<QString> syllablesOf(const Score &score, Lyrics kind)
{
    std::vector<QString> syllables;
    syllables.reserve(score.notes.size());
    for (const ScoreNote &note : score.notes)
        syllables.push_back(note.rest || note.tieStop ? QString() : syllable(kind, note.pitch, score.key));
    return syllables;
}

}  // namespace lyrics
