// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/arrangement.h"
#include "export/model/score.h"
#include "export/model/voicing.h"

#include <QByteArray>

#include <vector>

// What sounds beside the melody in MIDI and audio: the chords, the bass and
// the clicks, and the bass part as the score writes it.
namespace accompaniment {

// How an accompanying part sounds: its MIDI channel counted from 0 (the
// melody plays on 0), the velocity of its notes, and the lowest key of its
// roots.
struct PartSound {
    int channel;
    int velocity;
    int rootKey;
};
// The chords lie from the octave below middle C up, the bass's roots two
// octaves below middle C.
inline constexpr PartSound kChordSound{1, 64, voicing::kLowestChordKey};
inline constexpr PartSound kBassSound{2, 72, 36};
// General MIDI keeps channel 9 (counted from 0) for percussion. The
// clicks of the count-in and of the click: Hi Wood Block on the first beat,
// Low Wood Block on the others.
inline constexpr int kPercussionChannel = 9;
inline constexpr int kFirstClickKey = 76;
inline constexpr int kOtherClickKey = 77;

// A note in eighth notes from the start of the music, count-in included.
// The notes of a part, and of the melody, come in order of onset.
struct PlayedNote {
    qint64 onset = 0;
    qint64 duration = 0;
    int key = 60;
    int velocity = 80;
};

struct PlayedPart {
    QByteArray name;
    int channel = 0;
    int program = 1;  // General MIDI program, 1 to 128; on channel 10, the drum kit
    std::vector<PlayedNote> notes;
};

// The eighth notes before the melody starts: a measure to count in, or none.
qint64 leadIn(const Score &score, const Arrangement &arrangement);

// The parts that the arrangement asks for beside the melody: "Chords",
// "Bass", "Count-in" and "Click", in that order. Chords and bass play each
// time round of the loop, the count-in once before the first, the click on
// every beat after it to the end.
std::vector<PlayedPart> playedParts(const Score &score, const Arrangement &arrangement);

// The melody as it sounds in the arrangement, moved behind the count-in,
// each time round of the loop; none when the player takes it.
std::vector<PlayedNote> melodyNotes(const Score &score, const Arrangement &arrangement);

// Eighth notes from the start of the music to the end of the last note that
// sounds, in the melody or beside it.
qint64 soundingEnd(const Score &score, const Arrangement &arrangement);

// The bass's notes, in eighth notes from the melody's start: each chord's
// root from its onset, and with BassStyle::RootFifth, in a chord of two
// beats or more, its fifth from beat n/2 + 1 (n/2 rounded up) of its n
// beats.
std::vector<PlayedNote> bassNotes(const Score &score, const Arrangement &arrangement);
// The highest root whose fifth lies above it; higher roots take the fifth
// below, so that the bass stays in its octave.
inline constexpr int kHighestRootUnderFifth = 40;  // E2

// The bass part as it sounds, written by the beats of the measure like any
// note.
Score bassScore(const Score &score, const Arrangement &arrangement);

// The bass part's score is written an octave above its sound, where a
// bassist reads it (written C3 to B3 for C2 to B2), under the part name
// "Bass".
inline constexpr int kBassWrittenAbove = 12;
inline constexpr const char *kBassPartName = "Bass";

}  // namespace accompaniment
