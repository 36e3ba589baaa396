// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/accompaniment.h"

#include "export/model/tempo_map.h"

#include <algorithm>

namespace accompaniment {

namespace {

PlayedPart chordPart(const Score &score, const Arrangement &arrangement, qint64 start)
{
    PlayedPart part{"Chords", kChordSound.channel, arrangement.chordProgram, {}};
    const int measure = score.time.eighths();
    for (size_t i = 0; i < arrangement.chords.size(); ++i) {
        // Close root position, up from the root in the chords' octave.
        const Chord &chord = arrangement.chords[i];
        for (const int above : chord.intervals())
            part.notes.push_back({start + qint64(i) * measure, measure, kChordSound.rootKey + chord.root + above,
                                  kChordSound.velocity});
    }
    return part;
}

PlayedPart bassPart(const Score &score, const Arrangement &arrangement, qint64 start)
{
    PlayedPart part{"Bass", kBassSound.channel, arrangement.bassProgram, {}};
    const int measure = score.time.eighths();
    for (size_t i = 0; i < arrangement.chords.size(); ++i)
        part.notes.push_back({start + qint64(i) * measure, measure,
                              kBassSound.rootKey + arrangement.chords[i].root, kBassSound.velocity});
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
        parts.push_back(chordPart(score, arrangement, start));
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

Score bassScore(const Score &score, const std::vector<Chord> &chords)
{
    Score bass;
    bass.title = score.title;
    bass.key = score.key;
    bass.time = score.time;
    const int measure = score.time.eighths();
    const std::vector<int> pieces = pieceLengths(score.time, 0, measure, false);
    for (size_t i = 0; i < chords.size(); ++i) {
        const SpelledPitch root = chords::rootPitch(chords[i], score.key, kBassSound.rootKey);
        qint64 onset = qint64(i) * measure;
        for (size_t piece = 0; piece < pieces.size(); ++piece) {
            ScoreNote note;
            note.onset = onset;
            note.duration = pieces[piece];
            note.tieStop = piece > 0;
            note.tieStart = piece + 1 < pieces.size();
            note.pitch = root;
            bass.notes.push_back(note);
            onset += pieces[piece];
        }
    }
    return bass;
}

}  // namespace accompaniment
