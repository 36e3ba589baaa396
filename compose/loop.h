// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "compose/note_entry.h"

#include <QString>

#include <optional>

// What both generators share: the loop length and the meaning of a draw.

// The loop length N shown in Melody Storage, when it is a whole number from 1 to
// 16 written in decimal digits alone (leading zeros allowed, no sign, no
// blanks); nothing otherwise.
std::optional<int> loopLength(const QString &text);

// A loop note is drawn among nine: the eight degrees, root to octave, and a
// rest (8, for which there is no degree). The closing note is drawn among
// three: root, third and fifth.
inline constexpr qint16 kLoopDrawSize = 9;
inline constexpr qint16 kClosingDrawSize = 3;
std::optional<Degree> loopDegree(qint16 draw);
Degree closingDegree(qint16 draw);
