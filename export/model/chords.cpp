// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/chords.h"

#include "core/modes.h"
#include "export/model/key_spelling.h"
#include "export/model/melody_source.h"

#include <algorithm>

namespace chords {

namespace {

// Among triads of equal weight the one that sounds most like home wins:
// degrees 1, 5, 4, 6, 2, 3 and 7, in that order.
constexpr std::array<int, 7> kTieOrder = {0, 4, 3, 5, 1, 2, 6};

static_assert([] {
    for (size_t i = 0; i < kChordShapes.size(); ++i) {
        if (size_t(kChordShapes[i].kind) != i)
            return false;
    }
    return true;
}());

// The kind of the triad that a scale stacks on a degree. The scales are the
// major scale's modes, which stack no triad but these.
ChordKind kindOf(int third, int fifth)
{
    for (const ChordShape &shape : kChordShapes) {
        if (shape.intervals[1] == third && shape.intervals[2] == fifth)
            return shape.kind;
    }
    return ChordKind::Diminished;
}

// Each triad's weight in a measure, in eighth notes: the sounding length of
// every note of the triad within the measure, doubled for a note struck on
// the measure's first beat.
struct MeasureWeights {
    std::array<qint64, 7> triads{};
    bool sounds = false;  // a note sounds in it, of the scale or not
};

std::vector<MeasureWeights> weightsOf(const Score &score, const std::array<Chord, 7> &triads)
{
    const int measureLength = score.time.eighths();
    std::vector<MeasureWeights> weights(size_t(score.eighths() / measureLength));
    for (const SoundingNote &note : score.soundingNotes()) {
        const qint64 end = note.onset + note.duration;
        for (qint64 measure = note.onset / measureLength; measure * measureLength < end; ++measure) {
            const qint64 start = measure * measureLength;
            qint64 length = std::min(end, start + measureLength) - std::max(note.onset, start);
            if (note.onset == start)
                length *= 2;
            MeasureWeights &weight = weights[size_t(measure)];
            weight.sounds = true;
            for (int degree = 0; degree < 7; ++degree) {
                if (triads[degree].hasTone(note.midi % 12))
                    weight.triads[degree] += length;
            }
        }
    }
    return weights;
}

int heaviest(const std::array<qint64, 7> &weights)
{
    int best = kTieOrder[0];
    for (const int degree : kTieOrder) {
        if (weights[degree] > weights[best])
            best = degree;
    }
    return best;
}

}  // namespace

bool hasScale(const MelodySource &source)
{
    return modes::indexOf(source.mode).has_value() && spelling::pitchClassOf(source.key).has_value();
}

std::array<Chord, 7> triadsOf(const KeySignature &key)
{
    const auto &steps = modes::kModes[key.modeIndex].steps;
    std::array<int, 14> scalePitches{};  // two octaves, in semitones above the root
    for (int i = 1; i < 14; ++i)
        scalePitches[i] = scalePitches[i - 1] + steps[(i - 1) % 7];
    std::array<Chord, 7> triads;
    for (int degree = 0; degree < 7; ++degree) {
        const int third = scalePitches[degree + 2] - scalePitches[degree];
        const int fifth = scalePitches[degree + 4] - scalePitches[degree];
        triads[degree] = {degree, (key.root + scalePitches[degree]) % 12, kindOf(third, fifth)};
    }
    return triads;
}

std::vector<Chord> chooseChords(const Score &score)
{
    const std::array<Chord, 7> triads = triadsOf(score.key);
    const std::vector<MeasureWeights> weights = weightsOf(score, triads);
    std::vector<Chord> chosen;
    chosen.reserve(weights.size());
    for (size_t measure = 0; measure < weights.size(); ++measure) {
        const MeasureWeights &weight = weights[measure];
        const bool home = (measure == 0 || measure + 1 == weights.size()) && weight.triads[0] > 0;
        if (!weight.sounds)
            chosen.push_back(chosen.empty() ? triads[0] : chosen.back());
        else
            chosen.push_back(triads[home ? 0 : heaviest(weight.triads)]);
    }
    return chosen;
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
