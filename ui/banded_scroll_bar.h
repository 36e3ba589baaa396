// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QScrollBar;

// Paints the scroll bar in horizontal bands of a few dozen rows. Qt's raster
// painting hands a gradient fill of about a hundred rows or more to a pool
// of threads; the text box's scroll bar is the only such fill when the main
// window first shows, and starting those threads (and stopping them at the
// end) took about a thirtieth of the program's whole start-up, more than
// the fill itself. Bands keep the painting on the window's own thread.
void paintInBands(QScrollBar *bar);
