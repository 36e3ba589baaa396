// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/job/play_progress.h"

#include "export/model/accompaniment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <unistd.h>

PlayProgress::PlayProgress(const Score &score, const Performance &performance, const Arrangement &arrangement)
    : m_tempi(score, performance, arrangement)
    , m_start(accompaniment::leadIn(score, arrangement))
    , m_loop(std::max<qint64>(practice::loopEighths(score), 1))
    , m_firstTempo(performance.tempo)
    , m_practice(arrangement.practice)
{
}

QString PlayProgress::textAt(double seconds) const
{
    const double played = m_tempi.eighthsAt(seconds) - double(m_start);
    const int time = std::clamp(int(std::floor(played / double(m_loop))), 0, m_practice.repeat - 1);
    return QStringLiteral("time %1 of %2, %3 BPM")
        .arg(time + 1)
        .arg(m_practice.repeat)
        .arg(practice::tempoOfTime(m_firstTempo, m_practice, time));
}

std::unique_ptr<ProgressLine> ProgressLine::onTerminal(const Score &score, const Performance &performance,
                                                       const Arrangement &arrangement)
{
    if (arrangement.practice.repeat < 2 || !::isatty(STDERR_FILENO))
        return nullptr;
    return std::unique_ptr<ProgressLine>(new ProgressLine(PlayProgress(score, performance, arrangement)));
}

ProgressLine::~ProgressLine()
{
    if (!m_shown.isEmpty())
        std::fputc('\n', stderr);
}

void ProgressLine::show(double seconds)
{
    const QString text = m_progress.textAt(seconds);
    if (text == m_shown)
        return;
    m_shown = text;
    // The time round and the tempo only grow: the new text covers the old.
    std::fprintf(stderr, "\r%s", qPrintable(text));
    std::fflush(stderr);
}
