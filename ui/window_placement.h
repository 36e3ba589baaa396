// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace window_placement {

// Where a window of size goes on a screen whose free area is available, all
// in the window system's pixels: at wanted when the window lies whole within
// the area there, otherwise moved the least that brings it whole onto it. A
// window larger than the area keeps its top-left corner, and with it the
// menu bar, on the screen.
QPoint placed(const QRect &available, const QSize &size, const QPoint &wanted);

}  // namespace window_placement
