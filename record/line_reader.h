// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QStringView>

// Splits a text file's bytes into lines. CR LF ends a line, and so does a CR
// on its own; a LF on its own is part of the line. The line end after the
// last line is optional and gives no extra empty line, so an empty file has
// no lines and "a" CR LF has one.
class LineReader {
public:
    explicit LineReader(QByteArrayView bytes) : m_bytes(bytes) {}

    // Puts the next line, without its line end, into line. Returns false at
    // the end of the bytes.
    bool next(QByteArrayView &line);

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// The line as Open reads it: blanks around it removed; TABs and everything
// else stay. The same for a line of text made of a file's bytes.
QByteArrayView trimBlanks(QByteArrayView line);
QStringView trimBlanks(QStringView line);
