// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/checks.h"

#include "record/line_reader.h"
#include "testsupport/split_lines.h"

#include <QList>

namespace {

// Byte by byte: CR LF or a lone CR ends a line, a lone LF is part of it, and
// the line end after the last line adds no empty line.
QList<QByteArrayView> referenceLines(QByteArrayView bytes)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (bytes[i] != '\r') {
            ++i;
            continue;
        }
        lines.append(bytes.sliced(start, i - start));
        ++i;
        if (i < bytes.size() && bytes[i] == '\n')
            ++i;
        start = i;
    }
    if (start < bytes.size())
        lines.append(bytes.sliced(start));
    return lines;
}

bool pointsInto(QByteArrayView line, QByteArrayView bytes)
{
    if (line.isEmpty())
        return true;
    return line.data() >= bytes.data() && line.data() + line.size() <= bytes.data() + bytes.size();
}

}  // namespace

namespace fuzzchecks {

QString checkLineReader(QByteArrayView bytes)
{
    const QList<QByteArrayView> expected = referenceLines(bytes);
    const QList<QByteArrayView> lines = splitLines(bytes);
    if (lines.size() != expected.size())
        return QStringLiteral("splitLines gave %1 lines, expected %2").arg(lines.size()).arg(expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i] != expected[i])
            return QStringLiteral("splitLines line %1 differs").arg(i);
        if (!pointsInto(lines[i], bytes))
            return QStringLiteral("splitLines line %1 points outside the bytes").arg(i);
        if (lines[i].contains('\r'))
            return QStringLiteral("splitLines line %1 holds a CR").arg(i);
    }

    LineReader reader(bytes);
    QByteArrayView line;
    qsizetype count = 0;
    while (reader.next(line)) {
        if (count >= lines.size())
            return QStringLiteral("LineReader gave more lines than splitLines");
        if (line != lines[count])
            return QStringLiteral("LineReader line %1 differs from splitLines").arg(count);
        ++count;
    }
    if (count != lines.size())
        return QStringLiteral("LineReader gave %1 lines, splitLines %2").arg(count).arg(lines.size());
    // Once at the end, the reader stays there.
    if (reader.next(line))
        return QStringLiteral("LineReader gave a line after its end");
    return {};
}

}  // namespace fuzzchecks
