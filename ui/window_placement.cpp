// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_placement.h"

#include <algorithm>

namespace window_placement {

namespace {

// One axis: first back from the far edge, then forward to the near one, so
// that the near edge wins when the window is longer than the area.
int placedOnAxis(int areaStart, int areaLength, int length, int wanted)
{
    const int atFarEdge = areaStart + areaLength - length;
    return std::max(areaStart, std::min(wanted, atFarEdge));
}

}  // namespace

QPoint placed(const QRect &available, const QSize &size, const QPoint &wanted)
{
    return {placedOnAxis(available.left(), available.width(), size.width(), wanted.x()),
            placedOnAxis(available.top(), available.height(), size.height(), wanted.y())};
}

}  // namespace window_placement
