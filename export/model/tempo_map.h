// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/arrangement.h"
#include "export/model/score.h"

#include <QString>

#include <vector>

// A tempo from an onset on, in eighth notes from the start of the music
// (count-in included), in quarter notes a minute.
struct TempoChange {
    qint64 onset = 0;
    int tempo = 120;
};

// The tempo of the whole music as MIDI, audio and playing share it: the
// performance's tempo from the start, and with a speed-up a faster one from
// each time round of the loop on.
class TempoMap {
public:
    TempoMap(const Score &score, const Performance &performance, const Arrangement &arrangement);

    // The first change is at onset 0.
    const std::vector<TempoChange> &changes() const { return m_changes; }
    // Seconds from the start of the music to an onset.
    double seconds(qint64 eighths) const;
    // The eighth notes played after the given seconds, in part, and the
    // tempo there.
    double eighthsAt(double seconds) const;
    int tempoAt(double seconds) const;

private:
    std::vector<TempoChange> m_changes;
    std::vector<double> m_startSeconds;  // of each change
};

namespace practice {

// Eighth notes of one time round of the loop: its whole measures.
inline qint64 loopEighths(const Score &score) { return score.eighths(); }

// The tempo of the time round counted from 0: each one speedUp quarter
// notes a minute faster than the one before, up to the fastest tempo.
int tempoOfTime(int startTempo, const Practice &practice, int time);

// What the score writes where the loop goes round faster: "+10 each time".
QString speedUpText(int bpm);

}  // namespace practice
