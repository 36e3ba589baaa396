// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/record_layout.h"

#include <QString>
#include <QStringList>

// What both Open checks expect of a melody record's listing; the record's
// lines are those of record/record_layout.h.
namespace fuzzchecks {

inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kEnd = QLatin1String(recordlayout::kListingEnd);

// The listing Open builds from the lines of a record: a blank, then every
// line from the listing's first up to "end", each with CR LF.
inline QString expectedListing(const QStringList &lines)
{
    QString listing = QStringLiteral(" ");
    for (qsizetype k = recordlayout::kFirstListingLine; k < lines.size() && lines[k] != kEnd; ++k)
        listing += lines[k] + kCrLf;
    return listing;
}

}  // namespace fuzzchecks
