// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;

// The menu items whose check mark or enabled flag the refresh shows. It holds
// nothing but these pointers: the menu table checks at compile time that its
// rows fill every one of them exactly once.
struct MenuActions {
    // Duration > Global Display
    QAction *quarterNotes, *halfNotes, *wholeNotes, *randomDurations, *manualDurations;
    // Options > Generation Style
    QAction *normalStyle, *kestrianStyle;
    QAction *reduce;
};
