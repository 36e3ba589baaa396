// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/accompaniment.h"

#include "export/model/key_spelling.h"

#include <algorithm>

namespace accompaniment {

namespace {

PlayedPart chordPart(const Arrangement &arrangement, qint64 start)
{
    PlayedPart part{"Chords", kChordSound.channel, arrangement.chordProgram, {}};
    const int highest = arrangement.harmony.sevenths ? voicing::kHighestSeventhKey : voicing::kHighestTriadKey;
    const std::vector<std::vector<int>> voiced = voicing::voicedChords(arrangement.chords, highest);
    for (size_t i = 0; i < arrangement.chords.size(); ++i) {
        const PlacedChord &placed = arrangement.chords[i];
        for (const int key : voiced[i])
            part.notes.push_back({start + placed.onset, placed.length, key, kChordSound.velocity});
    }
    return part;
}

PlayedPart bassPart(const Score &score, const Arrangement &arrangement, qint64 start)
{
    PlayedPart part{"Bass", kBassSound.channel, arrangement.bassProgram, bassNotes(score, arrangement)};
    for (PlayedNote &note : part.notes)
        note.onset += start;
    return part;
}

PlayedPart countInPart(const Score &score)
{
    // The standard drum kit, chosen outright: a synthesizer may leave the
    // channel without one until asked.
    PlayedPart part{"Count-in", kPercussionChannel, 1, {}};
    for (const Click &click : score.time.clicks())
        part.notes.push_back({click.onset, click.length, click.accented ? kFirstClickKey : kOtherClickKey,
                              kVelocity});
    return part;
}

}  // namespace

qint64 leadIn(const Score &score, const Arrangement &arrangement)
{
    return arrangement.countIn ? score.time.eighths() : 0;
}

std::vector<PlayedPart> playedParts(const Score &score, const Arrangement &arrangement)
{
    const qint64 start = leadIn(score, arrangement);
    std::vector<PlayedPart> parts;
    if (arrangement.hasChords())
        parts.push_back(chordPart(arrangement, start));
    if (arrangement.hasBass())
        parts.push_back(bassPart(score, arrangement, start));
    if (arrangement.countIn)
        parts.push_back(countInPart(score));
    return parts;
}

std::vector<PlayedNote> melodyNotes(const Score &score, const Arrangement &arrangement)
{
    const qint64 start = leadIn(score, arrangement);
    std::vector<PlayedNote> notes;
    for (const SoundingNote &note : score.soundingNotes())
        notes.push_back({start + note.onset, note.duration, note.midi, kVelocity});
    return notes;
}

qint64 soundingEnd(const Score &score, const Arrangement &arrangement)
{
    qint64 end = leadIn(score, arrangement) + score.soundingEighths();
    for (const PlayedPart &part : playedParts(score, arrangement)) {
        for (const PlayedNote &note : part.notes)
            end = std::max(end, note.onset + note.duration);
    }
    return end;
}

std::vector<PlayedNote> bassNotes(const Score &score, const Arrangement &arrangement)
{
    const int beat = score.time.beat();
    std::vector<PlayedNote> notes;
    for (const PlacedChord &placed : arrangement.chords) {
        const int root = kBassSound.rootKey + placed.chord.root;
        const qint64 beats = placed.length / beat;
        if (arrangement.bassStyle == BassStyle::Root || beats < 2) {
            notes.push_back({placed.onset, placed.length, root, kBassSound.velocity});
            continue;
        }
        // The fifth from the beat after the first half, rounded up, of the
        // part's beats, below the root where above it would leave the range.
        const qint64 rootLength = (beats + 1) / 2 * beat;
        const int fifth = root <= kHighestRootUnderFifth ? root + 7 : root - 5;
        notes.push_back({placed.onset, rootLength, root, kBassSound.velocity});
        notes.push_back({placed.onset + rootLength, placed.length - rootLength, fifth, kBassSound.velocity});
    }
    return notes;
}

Score bassScore(const Score &score, const Arrangement &arrangement)
{
    Score bass;
    bass.title = score.title;
    bass.key = score.key;
    bass.time = score.time;
    const int measure = score.time.eighths();
    for (const PlayedNote &played : bassNotes(score, arrangement)) {
        const int start = int(played.onset % measure);
        const std::vector<int> pieces = pieceLengths(score.time, start, start + int(played.duration), false);
        qint64 onset = played.onset;
        for (size_t piece = 0; piece < pieces.size(); ++piece) {
            ScoreNote note;
            note.onset = onset;
            note.duration = pieces[piece];
            note.tieStop = piece > 0;
            note.tieStart = piece + 1 < pieces.size();
            note.pitch = spelling::spell(played.key, score.key);
            bass.notes.push_back(note);
            onset += pieces[piece];
        }
    }
    return bass;
}

}  // namespace accompaniment
