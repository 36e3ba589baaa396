// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/code_page.h"

#include <QByteArrayView>
#include <QList>
#include <QStringList>

namespace fuzzchecks {

// The lines Open should keep, found by a plain byte-by-byte splitter apart
// from the line reader under test: CR LF or a lone CR ends a line, a lone LF
// stays in it, a final line end adds no empty line; blanks at both ends of
// a line are dropped, TABs and the rest stay.
inline QStringList plainLines(QByteArrayView bytes)
{
    QList<QByteArray> raw;
    QByteArray line;
    bool open = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            raw.append(line);
            line.clear();
            open = false;
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line.append(bytes[i]);
            open = true;
        }
    }
    if (open)
        raw.append(line);
    QStringList lines;
    for (const QByteArray &r : raw) {
        qsizetype begin = 0;
        qsizetype end = r.size();
        while (begin < end && r[begin] == ' ')
            ++begin;
        while (end > begin && r[end - 1] == ' ')
            --end;
        lines.append(codepage::decode(QByteArrayView(r).sliced(begin, end - begin)));
    }
    return lines;
}

}  // namespace fuzzchecks
