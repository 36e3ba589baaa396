// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/record_lines.h"

#include "record/record_layout.h"

bool RecordLines::next(RecordLine &line)
{
    if (!m_reader.next(line.asWritten))
        return false;
    line.trimmed = trimBlanks(line.asWritten);
    line.inListing = false;
    // The post-increment tests the current line's number. From kFirstListingLine on, each line is
    // in the listing until the first one trimmed to "end", which, like every line after it, is
    // not.
    if (m_lineNumber++ >= recordlayout::kFirstListingLine && !m_pastListing) {
        m_pastListing = line.trimmed == QByteArrayView(recordlayout::kListingEnd);
        line.inListing = !m_pastListing;
    }
    return true;
}
