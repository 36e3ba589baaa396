// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/melody_record.h"

#include "core/listing.h"
#include "record/code_page.h"
#include "record/line_reader.h"
#include "record/record_text.h"

#include <utility>

namespace {

using listing::kCrLf;

const QString kEnd = QStringLiteral("end");

QStringList trimmedLines(QByteArrayView bytes)
{
    QStringList lines;
    LineReader reader(bytes);
    QByteArrayView line;
    while (reader.next(line))
        lines.append(codepage::decode(trimBlanks(line)));
    return lines;
}

// Whether lines reach the line of every text above the listing; a short file
// fills the texts in this order up to its last line.
bool readTextsAbove(const QStringList &lines, MelodyRecord &record)
{
    const std::array<std::pair<QString *, int>, 13> texts = {{
        {&record.loopLength, 4},
        {&record.timeSignature, 8},
        {&record.mode, 12},
        {&record.key, 16},
        {&record.keyHead, 20},
        {&record.degreeNames[0], 21},
        {&record.degreeNames[1], 22},
        {&record.degreeNames[2], 23},
        {&record.degreeNames[3], 24},
        {&record.degreeNames[4], 25},
        {&record.degreeNames[5], 26},
        {&record.degreeNames[6], 27},
        {&record.degreeNames[7], 28},
    }};
    for (const auto &[text, line] : texts) {
        if (line >= lines.size())
            return false;
        *text = lines.at(line);
    }
    return true;
}

QString listingFrom(const QStringList &lines)
{
    QString listing = QStringLiteral(" ");
    for (qsizetype k = recordtext::kFirstListingLine; k < lines.size() && lines.at(k) != kEnd; ++k) {
        listing += lines.at(k);
        listing += kCrLf;
    }
    return listing;
}

}  // namespace

QByteArray writeMelodyRecord(const MelodyRecord &record)
{
    QString text = recordtext::settingsLines(record);
    text += record.keyHead + kCrLf;
    for (const QString &name : record.degreeNames)
        text += name + kCrLf;
    text += recordtext::melodyHeading();
    text += record.listing + kCrLf + kEnd + kCrLf;
    return codepage::encode(text);
}

OpenedRecord readMelodyRecord(QByteArrayView bytes, MelodyRecord earlier)
{
    OpenedRecord opened{trimmedLines(bytes), std::move(earlier), false};
    opened.holdsListing = readTextsAbove(opened.lines, opened.record);
    if (opened.holdsListing)
        opened.record.listing = listingFrom(opened.lines);
    return opened;
}
