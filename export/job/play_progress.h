// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/tempo_map.h"

#include <QString>

#include <memory>

// Where the playing of a loop is, as a player reads it while practising:
// "time 2 of 5, 110 BPM". The count-in belongs to the first time round,
// the sound dying away to the last.
class PlayProgress {
public:
    PlayProgress(const Score &score, const Performance &performance, const Arrangement &arrangement);

    QString textAt(double seconds) const;

private:
    TempoMap m_tempi;
    qint64 m_start;
    qint64 m_loop;
    int m_firstTempo;
    Practice m_practice;
};

// The progress of a loop played several times, on standard error when that
// is a terminal: one line, rewritten as it changes, ended when it goes.
class ProgressLine {
public:
    // Nothing for a single time round, or when standard error is a file or
    // a pipe.
    static std::unique_ptr<ProgressLine> onTerminal(const Score &score, const Performance &performance,
                                                    const Arrangement &arrangement);
    ~ProgressLine();
    Q_DISABLE_COPY(ProgressLine)

    void show(double seconds);

private:
    explicit ProgressLine(const PlayProgress &progress) : m_progress(progress) {}

    PlayProgress m_progress;
    QString m_shown;
};
