// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scale.h"

namespace scale {

// Each pitch class has one entry that pairs its sharp and flat names, so pitch number 3 sits at
// position 2 and reads "D".
const std::array<QString, 12> kChromaticNames = {
    QStringLiteral("C"),     QStringLiteral("C#/Db"), QStringLiteral("D"),
    QStringLiteral("D#/Eb"), QStringLiteral("E"),     QStringLiteral("F"),
    QStringLiteral("F#/Gb"), QStringLiteral("G"),     QStringLiteral("G#/Ab"),
    QStringLiteral("A"),     QStringLiteral("A#/Bb"), QStringLiteral("B"),
};

}  // namespace scale
