// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/line_reader.h"

#include <QByteArrayView>

// One line of a melody record as Open reads it.
struct RecordLine {
    QByteArrayView asWritten;  // without its line end
    QByteArrayView trimmed;    // blanks around it removed
    bool inListing = false;
};

// Walks a melody record's lines and tells the listing's from the rest: the
// listing runs from its line (recordlayout::kFirstListingLine) to a line that
// reads "end" once trimmed, or to the file's end. Takes any bytes at all.
class RecordLines {
public:
    explicit RecordLines(QByteArrayView bytes) : m_reader(bytes) {}

    // Puts the next line into line; false at the end of the bytes.
    bool next(RecordLine &line);
    // Whether the walk has passed the listing's "end".
    bool pastListing() const { return m_pastListing; }

private:
    LineReader m_reader;
    qsizetype m_lineNumber = 0;
    bool m_pastListing = false;
};
