// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

// The window designs measure positions and sizes in twips, 1/1440 inch;
// at 96 dots per inch 15 twips make one pixel.
namespace twips {

inline constexpr int kPerPixel = 15;

constexpr int toPixels(int twips)
{
    return twips / kPerPixel;
}

inline QRect toPixels(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

}  // namespace twips
