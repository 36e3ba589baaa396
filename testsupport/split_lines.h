// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/line_reader.h"

#include <QByteArrayView>
#include <QList>

// All lines at once, as LineReader hands them out; the views point into bytes.
inline QList<QByteArrayView> splitLines(QByteArrayView bytes)
{
    QList<QByteArrayView> lines;
    LineReader reader(bytes);
    QByteArrayView line;
    while (reader.next(line))
        lines.append(line);
    return lines;
}
