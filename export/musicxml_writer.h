// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/score.h"

#include <QByteArray>

namespace musicxml {

// A MusicXML 4.0 partwise score: one part in treble clef with key, time
// signature and tempo in its first measure.
QByteArray partwiseScore(const Score &score, const Performance &performance);

}  // namespace musicxml
