#pragma once

#include <QString>

struct MainState;

// The parts that the melody record and the report share: the four settings
// under their headings, and the heading of the melody. Every line ends with
// CR LF.
namespace recordtext {

inline const QString kDashes = QStringLiteral("-----------------------------------");

// Lines 0 to 19: a blank line start, then loop length, time signature, mode
// and key, each as heading, dashes, value and an empty line, then the
// heading of the key values with its dashes.
QString settingsLines(const MainState &state);

// Lines 29 to 31: an empty line, "Melody" and dashes.
QString melodyHeading();

}  // namespace recordtext
