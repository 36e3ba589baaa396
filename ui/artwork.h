// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

// The program's pictures, drawn in code. Sizes are in device-independent
// pixels; a picture is drawn with ratio device pixels to each of them (and
// carries that ratio), so that it stays sharp on a high-resolution screen.
namespace artwork {

// The highest device pixel ratio of the screens, 1 without a screen.
qreal screenRatio();

// Staff lines with two tilted cards bearing note signs, at size × size pixels.
QPixmap motif(int size, qreal ratio = 1);
// The same motif drawn by painter into the square from 0,0 to size,size, for
// pictures that are not pixmaps (the scalable icon).
void drawMotif(QPainter &painter, qreal size);
// The 48 × 48 program icon (the motif) that every window but the splash
// carries, drawn at whatever size and device pixel ratio a screen asks for.
QIcon programIcon();
// The 96 × 96 picture of the splash window.
QPixmap splashPicture(qreal ratio = screenRatio());

// The 22 × 21 pictures of the three play-control buttons.
QPixmap playPicture(qreal ratio = screenRatio());   // green triangle pointing right
QPixmap pausePicture(qreal ratio = screenRatio());  // two yellow upright bars
QPixmap stopPicture(qreal ratio = screenRatio());   // red square

// The 301 × 292 Circle of Fifths chart.
QPixmap circleOfFifths(qreal ratio = screenRatio());

}  // namespace artwork
