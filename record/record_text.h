// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

struct MelodyRecord;

// The parts that the melody record and the report share: the four settings
// under their headings, and the heading of the melody. Every line ends with
// CR LF.
namespace recordtext {

inline const QString kDashes = QStringLiteral("-----------------------------------");

// Lines 0 to 19: a blank line start, then loop length, time signature, mode
// and key, each as heading, dashes, value and an empty line, then the
// heading of the key values with its dashes.
QString settingsLines(const MelodyRecord &record);

// Lines 29 to 31: an empty line, "Melody" and dashes.
QString melodyHeading();

// The record's line, counted from 0, where the listing starts.
inline constexpr int kFirstListingLine = 32;

// Whether lines hold every heading of a record, each above its dashes, where
// Save puts them.
bool hasHeadings(const QStringList &lines);

}  // namespace recordtext
