// SPDX-License-Identifier: GPL-3.0-or-later
// How the chords are chosen: a triad of the scale for each part of a
// measure, by the weight of the melody's notes in it.
#include "export/model/chords.h"

#include <algorithm>

namespace chords {

namespace {

// The candidates of each mode (in the mode list's order), by degree from 0,
// in the order that settles a tie: the tonic first, then the chords that
// make the mode. The diminished triad is none of them; the dominant does its
// work. Locrian's tonic, itself diminished, comes only at the ends.
constexpr std::array<std::array<int, 6>, 7> kTieOrders = {{
    {0, 4, 3, 5, 1, 2},  // Major: I V IV vi ii iii
    {0, 3, 6, 1, 4, 2},  // Dorian: i IV bVII ii v bIII
    {0, 1, 6, 3, 5, 2},  // Phrygian: i bII bvii iv bVI bIII
    {0, 1, 4, 5, 2, 6},  // Lydian: I II V vi iii vii
    {0, 6, 3, 4, 1, 5},  // Mixolydian: I bVII IV v ii vi
    {0, 3, 6, 5, 4, 2},  // Minor: i iv bVII bVI v bIII
    {1, 3, 5, 6, 2, 4},  // Locrian: bII iv bVI bvii biii bV
}};

constexpr int kTonic = 0;
constexpr int kDominant = 4;
constexpr int kSeventhDegree = 6;

// What the melody does in one part of a measure: each triad's weight, in
// eighth notes, and the pitch classes that sound in it.
struct PartNotes {
    qint64 onset = 0;
    qint64 length = 0;
    std::array<qint64, 7> weights{};
    std::array<bool, 12> pitchClasses{};
    bool sounds = false;  // a note sounds in it, of the scale or not
};

std::vector<PartNotes> partsOf(const Score &score)
{
    const std::vector<int> lengths = measureParts(score.time);
    std::vector<PartNotes> parts;
    for (qint64 measure = 0; measure < score.eighths(); measure += score.time.eighths()) {
        qint64 onset = measure;
        for (const int length : lengths) {
            parts.push_back({onset, length, {}, {}, false});
            onset += length;
        }
    }
    return parts;
}

// Each note weighs its sounding length in every part it sounds in, twice
// where it is struck at the part's start.
void weigh(std::vector<PartNotes> &parts, const std::vector<SoundingNote> &notes, const std::array<Chord, 7> &triads)
{
    for (const SoundingNote &note : notes) {
        const qint64 end = note.onset + note.duration;
        auto part = std::upper_bound(parts.begin(), parts.end(), note.onset,
                                     [](qint64 onset, const PartNotes &p) { return onset < p.onset; });
        if (part != parts.begin())
            --part;
        for (; part != parts.end() && part->onset < end; ++part) {
            const qint64 partEnd = part->onset + part->length;
            qint64 length = std::min(end, partEnd) - std::max(note.onset, part->onset);
            if (length <= 0)
                continue;
            if (note.onset == part->onset)
                length *= 2;
            part->sounds = true;
            part->pitchClasses[size_t(note.midi % 12)] = true;
            for (size_t degree = 0; degree < triads.size(); ++degree) {
                if (triads[degree].hasTone(note.midi % 12))
                    part->weights[degree] += length;
            }
        }
    }
}

int heaviest(const std::array<qint64, 7> &weights, const std::array<int, 6> &order)
{
    int best = order.front();
    for (const int degree : order) {
        if (weights[size_t(degree)] > weights[size_t(best)])
            best = degree;
    }
    return best;
}

// The index of the part that the melody's last note starts in.
size_t lastNotePart(const std::vector<PartNotes> &parts, const std::vector<SoundingNote> &notes)
{
    qint64 lastOnset = 0;
    for (const SoundingNote &note : notes)
        lastOnset = std::max(lastOnset, note.onset);
    size_t index = 0;
    while (index + 1 < parts.size() && parts[index + 1].onset <= lastOnset)
        ++index;
    return index;
}

// The chord that the options make of the triad chosen on a degree.
Chord chordOn(int degree, const PartNotes &part, const KeySignature &key, const HarmonyOptions &options)
{
    const std::array<Chord, 7> triads = triadsOf(key);
    Chord chord = options.sevenths ? seventhsOf(key)[size_t(degree)] : triads[size_t(degree)];
    // Without the scale's seventh in the melody, the leading tone may rise.
    if (options.harmonicMinor && degree == kDominant && !part.pitchClasses[size_t(triads[kSeventhDegree].root)])
        chord.kind = options.sevenths ? ChordKind::DominantSeventh : ChordKind::Major;
    // A major seventh would grind a semitone against the melody's root.
    if (chord.kind == ChordKind::MajorSeventh && part.pitchClasses[size_t(chord.root)])
        chord = triads[size_t(degree)];
    return chord;
}

}  // namespace

std::vector<PlacedChord> chooseChords(const Score &score, const HarmonyOptions &options)
{
    const std::array<Chord, 7> triads = triadsOf(score.key);
    const std::array<int, 6> &order = kTieOrders[size_t(score.key.modeIndex)];
    const std::vector<SoundingNote> notes = score.soundingNotes();
    std::vector<PartNotes> parts = partsOf(score);
    weigh(parts, notes, triads);
    const size_t last = lastNotePart(parts, notes);

    std::vector<PlacedChord> chosen;
    chosen.reserve(parts.size());
    int degree = kTonic;
    for (size_t i = 0; i < parts.size(); ++i) {
        const PartNotes &part = parts[i];
        const bool end = i == 0 || i == last;
        // A silent part keeps the degree before; a silent first part takes
        // the tonic, which degree starts as.
        if (part.sounds)
            degree = end && part.weights[kTonic] > 0 ? kTonic : heaviest(part.weights, order);
        const Chord chord = chordOn(degree, part, score.key, options);
        chosen.push_back({part.onset, part.length, chord, chosen.empty() || chosen.back().chord != chord});
    }
    return chosen;
}

}  // namespace chords
