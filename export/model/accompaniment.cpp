// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/accompaniment.h"

#include "export/model/key_spelling.h"
#include "export/model/tempo_map.h"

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

// Clicks on every beat of the measures from start on: Hi Wood Block on
// each measure's first beat, Low Wood Block on the others. The standard
// drum kit is chosen outright: a synthesizer may leave the channel without
// one until asked.
PlayedPart clickPart(const Score &score, const char *name, qint64 start, qint64 measures)
{
    PlayedPart part{name, kPercussionChannel, 1, {}};
    const std::vector<Click> clicks = score.time.clicks();
    part.notes.reserve(size_t(measures) * clicks.size());
    for (qint64 measure = 0; measure < measures; ++measure) {
        for (const Click &click : clicks)
            part.notes.push_back({start + measure * score.time.eighths() + click.onset, click.length,
                                  click.accented ? kFirstClickKey : kOtherClickKey, kVelocity});
    }
    return part;
}

// The notes again each time round, a loop's length later.
std::vector<PlayedNote> repeated(std::vector<PlayedNote> notes, const Score &score, const Arrangement &arrangement)
{
    const size_t once = notes.size();
    notes.reserve(once * size_t(arrangement.practice.repeat));
    for (int time = 1; time < arrangement.practice.repeat; ++time) {
        for (size_t i = 0; i < once; ++i) {
            PlayedNote note = notes[i];
            note.onset += time * practice::loopEighths(score);
            notes.push_back(note);
        }
    }
    return notes;
}

// The parts that play with the loop, once.
std::vector<PlayedPart> loopParts(const Score &score, const Arrangement &arrangement)
{
    const qint64 start = leadIn(score, arrangement);
    std::vector<PlayedPart> parts;
    if (arrangement.hasChords())
        parts.push_back(chordPart(arrangement, start));
    if (arrangement.hasBass())
        parts.push_back(bassPart(score, arrangement, start));
    return parts;
}

// The melody as it sounds once, unless the player takes it.
std::vector<PlayedNote> melodyOnce(const Score &score, const Arrangement &arrangement)
{
    std::vector<PlayedNote> notes;
    if (arrangement.practice.minusOne)
        return notes;
    const qint64 start = leadIn(score, arrangement);
    for (const SoundingNote &note : score.soundingNotes())
        notes.push_back({start + note.onset, note.duration, note.midi, kVelocity});
    return notes;
}

qint64 endOf(const std::vector<PlayedNote> &notes)
{
    qint64 end = 0;
    for (const PlayedNote &note : notes)
        end = std::max(end, note.onset + note.duration);
    return end;
}

}  // namespace

qint64 leadIn(const Score &score, const Arrangement &arrangement)
{
    return arrangement.countIn ? score.time.eighths() : 0;
}

std::vector<PlayedPart> playedParts(const Score &score, const Arrangement &arrangement)
{
    std::vector<PlayedPart> parts = loopParts(score, arrangement);
    for (PlayedPart &part : parts)
        part.notes = repeated(std::move(part.notes), score, arrangement);
    const qint64 start = leadIn(score, arrangement);
    if (arrangement.countIn)
        parts.push_back(clickPart(score, "Count-in", 0, 1));
    if (arrangement.practice.click)
        parts.push_back(clickPart(score, "Click", start,
                                  arrangement.practice.repeat * practice::loopEighths(score) / score.time.eighths()));
    return parts;
}

std::vector<PlayedNote> melodyNotes(const Score &score, const Arrangement &arrangement)
{
    return repeated(melodyOnce(score, arrangement), score, arrangement);
}

qint64 soundingEnd(const Score &score, const Arrangement &arrangement)
{
    // Found from one time round, so that a long loop is not repeated to
    // learn where it ends.
    qint64 loopEnd = endOf(melodyOnce(score, arrangement));
    for (const PlayedPart &part : loopParts(score, arrangement))
        loopEnd = std::max(loopEnd, endOf(part.notes));
    const qint64 start = leadIn(score, arrangement);
    qint64 end = start;
    if (loopEnd > start)
        end = loopEnd + (arrangement.practice.repeat - 1) * practice::loopEighths(score);
    if (arrangement.practice.click)
        end = std::max(end, start + arrangement.practice.repeat * practice::loopEighths(score));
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
