// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/chords.h"

#include "core/modes.h"
#include "export/model/key_spelling.h"
#include "export/model/melody_source.h"

#include <algorithm>

namespace chords {

namespace {

static_assert([] {
    for (size_t i = 0; i < kChordShapes.size(); ++i) {
        if (size_t(kChordShapes[i].kind) != i)
            return false;
    }
    return true;
}());

// The kind of the chord that a scale stacks on a degree: tones of the scale
// in semitones above its root. The scales are the major scale's modes, which
// stack no chord but these.
ChordKind kindOf(std::span<const int> tones)
{
    for (const ChordShape &shape : kChordShapes) {
        if (std::equal(tones.begin(), tones.end(), shape.intervals.begin(), shape.intervals.begin() + shape.toneCount)
            && size_t(shape.toneCount) == tones.size())
            return shape.kind;
    }
    return tones.size() == 3 ? ChordKind::Diminished : ChordKind::HalfDiminished;
}

// The chord of toneCount tones on each degree, every second note of the
// scale stacked on it.
std::array<Chord, 7> chordsOf(const KeySignature &key, int toneCount)
{
    const auto &steps = modes::kModes[key.modeIndex].steps;
    std::array<int, 14> scalePitches{};  // two octaves, in semitones above the root
    for (int i = 1; i < 14; ++i)
        scalePitches[i] = scalePitches[i - 1] + steps[(i - 1) % 7];
    std::array<Chord, 7> built;
    for (int degree = 0; degree < 7; ++degree) {
        std::array<int, 4> tones{};
        for (int tone = 0; tone < toneCount; ++tone)
            tones[tone] = scalePitches[degree + 2 * tone] - scalePitches[degree];
        built[degree] = {degree, (key.root + scalePitches[degree]) % 12,
                         kindOf(std::span<const int>(tones).first(size_t(toneCount)))};
    }
    return built;
}

}  // namespace

bool hasScale(const MelodySource &source)
{
    return modes::indexOf(source.mode).has_value() && spelling::pitchClassOf(source.key).has_value();
}

std::array<Chord, 7> triadsOf(const KeySignature &key)
{
    return chordsOf(key, 3);
}

std::array<Chord, 7> seventhsOf(const KeySignature &key)
{
    return chordsOf(key, 4);
}

std::vector<int> measureParts(const TimeSignature &time)
{
    if (time.is(4, 4))
        return {4, 4};
    if (time.is(5, 4))
        return {6, 4};
    if (time.is(7, 4))
        return {8, 6};
    return {time.eighths()};
}

SpelledPitch rootPitch(const Chord &chord, const KeySignature &key, int lowestKey)
{
    return spelling::spell(lowestKey + (chord.root - lowestKey % 12 + 12) % 12, key);
}

QString chordName(const Chord &chord, const KeySignature &key)
{
    const SpelledPitch root = rootPitch(chord, key, 60);
    QString name(QLatin1Char(root.step));
    name += QString(qAbs(root.alter), root.alter > 0 ? u'#' : u'b');
    name += QLatin1String(chord.shape().suffix);
    return name;
}

}  // namespace chords

bool Chord::hasTone(int pitchClass) const
{
    const int above = (pitchClass - root + 12) % 12;
    const std::span<const int> tones = intervals();
    return std::find(tones.begin(), tones.end(), above) != tones.end();
}
