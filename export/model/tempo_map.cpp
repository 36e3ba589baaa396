// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/tempo_map.h"

#include "export/model/accompaniment.h"

#include <algorithm>

namespace {

double secondsPerEighth(int tempo)
{
    return 60.0 / (double(tempo) * kEighthsPerQuarter);
}

}  // namespace

namespace practice {

int tempoOfTime(int startTempo, const Practice &practice, int time)
{
    return std::min(kFastestTempo, startTempo + time * practice.speedUp);
}

QString speedUpText(int bpm)
{
    return QStringLiteral("+%1 each time").arg(bpm);
}

}  // namespace practice

TempoMap::TempoMap(const Score &score, const Performance &performance, const Arrangement &arrangement)
{
    m_changes.push_back({0, performance.tempo});
    // The count-in goes at the first time round's tempo.
    if (arrangement.practice.speedUp > 0) {
        const qint64 start = accompaniment::leadIn(score, arrangement);
        const qint64 loop = practice::loopEighths(score);
        for (int time = 1; time < arrangement.practice.repeat; ++time)
            m_changes.push_back(
                {start + time * loop, practice::tempoOfTime(performance.tempo, arrangement.practice, time)});
    }
    double seconds = 0;
    for (size_t i = 0; i < m_changes.size(); ++i) {
        if (i > 0)
            seconds += double(m_changes[i].onset - m_changes[i - 1].onset) * secondsPerEighth(m_changes[i - 1].tempo);
        m_startSeconds.push_back(seconds);
    }
}

double TempoMap::seconds(qint64 eighths) const
{
    // The last change at or before the onset.
    const auto after = std::upper_bound(m_changes.begin(), m_changes.end(), eighths,
                                        [](qint64 onset, const TempoChange &change) { return onset < change.onset; });
    const size_t i = size_t(std::max<std::ptrdiff_t>(after - m_changes.begin() - 1, 0));
    return m_startSeconds[i] + double(eighths - m_changes[i].onset) * secondsPerEighth(m_changes[i].tempo);
}

double TempoMap::eighthsAt(double seconds) const
{
    const auto after = std::upper_bound(m_startSeconds.begin(), m_startSeconds.end(), seconds);
    const size_t i = size_t(std::max<std::ptrdiff_t>(after - m_startSeconds.begin() - 1, 0));
    return double(m_changes[i].onset) + (seconds - m_startSeconds[i]) / secondsPerEighth(m_changes[i].tempo);
}

int TempoMap::tempoAt(double seconds) const
{
    const auto after = std::upper_bound(m_startSeconds.begin(), m_startSeconds.end(), seconds);
    return m_changes[size_t(std::max<std::ptrdiff_t>(after - m_startSeconds.begin() - 1, 0))].tempo;
}
