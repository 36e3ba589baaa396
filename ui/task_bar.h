// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWindow;

namespace task_bar {

// Asks the window manager to leave the window out of the task bar, keeping
// everything else about it. Qt has no flag for this alone: Qt::Tool also
// makes a utility window that stays over its owner. Under X11 the window
// gets _NET_WM_STATE_SKIP_TASKBAR; call this before each time the window is
// mapped (from its show event), since the window manager clears the state
// of a withdrawn window, and Qt keeps the states it finds on a window it is
// about to map.
void keepOut(QWindow *window);

}  // namespace task_bar
