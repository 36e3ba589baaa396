// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/melody_record.h"

#include "core/listing.h"
#include "record/code_page.h"
#include "record/record_lines.h"

#include <utility>

namespace {

using listing::kCrLf;
using recordlayout::kTextLines;

// This gives pointers to the texts in the file's order, index by index with kTextLines. Being a
// template, it serves both const and non-const records.
template <typename Record>
auto textFields(Record &record)
{
    return std::array{&record.loopLength,     &record.timeSignature,  &record.mode,
                      &record.key,            &record.keyHead,        &record.degreeNames[0],
                      &record.degreeNames[1], &record.degreeNames[2], &record.degreeNames[3],
                      &record.degreeNames[4], &record.degreeNames[5], &record.degreeNames[6],
                      &record.degreeNames[7]};
}
// The count of fields must equal the count of fixed text lines.
static_assert(std::tuple_size_v<decltype(textFields(std::declval<MelodyRecord &>()))> == kTextLines.size());

// Whether lines reach the line of every text above the listing; a short file
// fills the texts in this order up to its last line.
bool readTextsAbove(const QStringList &lines, MelodyRecord &record)
{
    const auto texts = textFields(record);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (kTextLines[i] >= lines.size())
            return false;
        *texts[i] = lines.at(kTextLines[i]);
    }
    return true;
}

}  // namespace

recordtext::TextsAbove textsInFileOrder(const MelodyRecord &record)
{
    recordtext::TextsAbove texts;
    const auto fields = textFields(record);
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = *fields[i];
    return texts;
}

QByteArray writeMelodyRecord(const MelodyRecord &record)
{
    // The listing read back already ends with CR LF, so the CR LF added here gives one more empty
    // listing line when the file is opened again.
    const QString text = recordtext::linesAbove(textsInFileOrder(record)) + record.listing + kCrLf
        + QLatin1String(recordlayout::kListingEnd) + kCrLf;
    return codepage::encode(text);
}

OpenedRecord readMelodyRecord(QByteArrayView bytes, MelodyRecord earlier)
{
    // The record starts as earlier, so every field the file does not reach keeps its earlier text.
    OpenedRecord opened{{}, std::move(earlier), false};
    QString listing = QStringLiteral(" ");
    RecordLines walk(bytes);
    RecordLine line;
    while (walk.next(line)) {
        // Every line is kept, trimmed and decoded, and listing lines are also appended with CR LF.
        opened.lines.append(codepage::decode(line.trimmed));
        if (line.inListing)
            listing += opened.lines.constLast() + kCrLf;
    }
    opened.holdsListing = readTextsAbove(opened.lines, opened.record);
    // The listing is replaced only when the file holds every text above it, that is, at least
    // kLinesForAllTexts lines.
    if (opened.holdsListing)
        opened.record.listing = std::move(listing);
    return opened;
}
