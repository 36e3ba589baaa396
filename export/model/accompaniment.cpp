// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/accompaniment.h"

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
        parts.push_back(chordPart(score, arrangement, start));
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
