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
