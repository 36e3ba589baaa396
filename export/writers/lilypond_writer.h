// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/arrangement.h"
#include "export/model/score.h"

#include <QString>

namespace lilypond {

// The LilyPond that the source is written for: Debian 12's.
inline constexpr const char *kVersion = "2.24.0";

// A \score block of the melody as its part is written: key, time, tempo
// mark, clef and transposition, with the arrangement's chord symbols, bass
// part and lyrics. score is the melody as it sounds; header, when not
// empty, is the block's own \header.
QString scoreBlock(const Score &score, const Performance &performance, const Arrangement &arrangement,
                   const QString &header = {});

}  // namespace lilypond
