// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// The window designs give font sizes in points on a screen of 96 dots per
// inch, the same screen on which their layout's pixels are 15 twips. Set in
// pixels, a design font keeps its size against the layout whatever dots per
// inch the screen reports, so captions fit their controls on every screen.
inline QFont designFont(const QString &family, qreal points, bool bold = false)
{
    constexpr qreal kDesignDotsPerInch = 96;
    constexpr qreal kPointsPerInch = 72;
    QFont font(family);
    font.setPixelSize(qRound(points * kDesignDotsPerInch / kPointsPerInch));
    font.setBold(bold);
    return font;
}
