// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "compose/note_entry.h"
#include "core/loop_length.h"

#include <optional>

// What both generators share: the loop length and the meaning of a draw.

// A loop note is drawn among nine: the eight degrees, root to octave, and a
// rest (8, for which there is no degree). The closing note is drawn among
// three: root, third and fifth.
inline constexpr qint16 kLoopDrawSize = 9;
inline constexpr qint16 kClosingDrawSize = 3;
std::optional<Degree> loopDegree(qint16 draw);
Degree closingDegree(qint16 draw);
