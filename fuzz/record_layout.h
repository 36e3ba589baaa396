// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <array>

// Where a melody record keeps what Open reads, as both Open checks expect it.
namespace fuzzchecks {

inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kEnd = QStringLiteral("end");
// The listing starts on this line; a file needs this many lines for every field.
inline constexpr int kFirstListingLine = 32;
inline constexpr int kLinesForAllFields = 29;

// Lines of the record that Open puts into the display fields, in its order.
inline constexpr std::array<int, 13> kFieldLines = {4, 8, 12, 16, 20, 21, 22, 23, 24, 25, 26, 27, 28};

// The listing Open builds from the lines of a record: a blank, then every
// line from the listing's first up to "end", each with CR LF.
inline QString expectedListing(const QStringList &lines)
{
    QString listing = QStringLiteral(" ");
    for (qsizetype k = kFirstListingLine; k < lines.size() && lines[k] != kEnd; ++k)
        listing += lines[k] + kCrLf;
    return listing;
}

}  // namespace fuzzchecks
