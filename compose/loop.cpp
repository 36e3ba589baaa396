// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/loop.h"

std::optional<Degree> loopDegree(qint16 draw)
{
    if (draw >= 0 && draw <= qint16(Degree::Octave))
        return Degree(draw);
    return std::nullopt;
}

Degree closingDegree(qint16 draw)
{
    static constexpr Degree kClosing[] = {Degree::Root, Degree::Third, Degree::Fifth};
    return kClosing[qBound(0, int(draw), 2)];
}

std::optional<int> loopLength(const QString &text)
{
    // Digits only, of any number; leading zeros count for nothing, so "08"
    // and "00008" are 8.
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    qsizetype firstSignificant = 0;
    while (firstSignificant < text.size() && text.at(firstSignificant) == QLatin1Char('0'))
        ++firstSignificant;
    const QStringView significant = QStringView(text).sliced(firstSignificant);
    if (significant.isEmpty() || significant.size() > 2)
        return std::nullopt;
    const int n = significant.toInt();
    if (n < 1 || n > 16)
        return std::nullopt;
    return n;
}
