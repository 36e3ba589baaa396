#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn in code.
namespace artwork {

// Staff lines with two tilted cards bearing note signs, at size × size pixels.
QPixmap motif(int size);
// The 48 × 48 program icon (the motif) that every window but the splash carries.
QIcon programIcon();
// The 96 × 96 picture of the splash window.
QPixmap splashPicture();

// The 22 × 21 pictures of the three play-control buttons.
QPixmap playPicture();   // green triangle pointing right
QPixmap pausePicture();  // two yellow upright bars
QPixmap stopPicture();   // red square

// The 301 × 292 Circle of Fifths chart.
QPixmap circleOfFifths();

}  // namespace artwork
