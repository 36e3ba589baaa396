// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/arrangement.h"
#include "export/model/score.h"

#include <QByteArray>

namespace midi {

inline constexpr int kTicksPerQuarter = 480;
// The longest time a MIDI file can put between two events.
inline constexpr qint64 kMaxDeltaTicks = 0x0FFFFFFF;

// Whether the score fits a MIDI file: no gap between events may be longer
// than kMaxDeltaTicks.
bool fits(const Score &score, const Arrangement &arrangement = {});

// A Standard MIDI File of type 1: a first track with tempo, time and key
// signature, a second named after the melody with the notes on channel 1
// (no notes when the player takes the melody), then the tracks of the
// arrangement's chords, bass, count-in and click. A loop played several
// times is written out each time round, each at its own tempo.
QByteArray standardMidiFile(const Score &score, const Performance &performance,
                            const Arrangement &arrangement = {});

}  // namespace midi
