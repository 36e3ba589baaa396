// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/checks.h"
#include "fuzz/plain_lines.h"
#include "fuzz/record_layout.h"

#include "core/listing.h"
#include "files/file_menu.h"
#include "record/code_page.h"
#include "state/main_state.h"

#include <QStringList>

#include <array>

namespace {

using fuzzchecks::kCrLf;
using recordlayout::kTextLines;
using fuzzchecks::expectedListing;
using recordlayout::kLinesForAllTexts;

// The thirteen fields in the order of kTextLines, so index i pairs each field with the record line
// it comes from.
std::array<const QString *, 13> displayFields(const MainState &s)
{
    return {&s.loopLengthText, &s.timeSignatureText, &s.modeText, &s.keyText, &s.keyHeadText,
            &s.degreeNames[0], &s.degreeNames[1],  &s.degreeNames[2], &s.degreeNames[3], &s.degreeNames[4],
            &s.degreeNames[5], &s.degreeNames[6],  &s.degreeNames[7]};
}

// Each field must hold the plain line its kTextLines entry names. Where the file has no such line,
// the field must be empty.
QString checkFields(const MainState &state, const QStringList &lines)
{
    const auto fields = displayFields(state);
    for (size_t i = 0; i < fields.size(); ++i) {
        const int line = kTextLines[i];
        // A fresh state's fields are empty; a short file leaves them so.
        const QString expected = line < lines.size() ? lines[line] : QString();
        if (*fields[i] != expected)
            return QStringLiteral("display field from line %1 is wrong").arg(line);
    }
    return {};
}

QString checkListing(const MainState &state, const QStringList &lines)
{
    // A file without all its text lines leaves the listing as a fresh state has it: the initial
    // text at revision 0.
    if (lines.size() < kLinesForAllTexts) {
        if (state.melodyListing.text() != listing::kInitial || state.melodyListing.revision() != 0)
            return QStringLiteral("a file of %1 lines changed the listing").arg(lines.size());
        return {};
    }
    if (!state.melodyListing.text().startsWith(QLatin1Char(' ')))
        return QStringLiteral("the listing does not start with a blank");
    if (state.melodyListing.text() != expectedListing(lines))
        return QStringLiteral("the listing is not the record's lines from line %1 to \"end\"")
            .arg(recordlayout::kFirstListingLine);
    return {};
}

// Saving what Open read and opening that gives the same fields, and the
// listing with one more empty line before "end".
QString checkSaveAndReopen(const MainState &opened)
{
    // Saves the opened state as a record, then opens that record into a fresh state.
    const QByteArray record = melodyRecord(opened);
    MainState reopened;
    openRecord(reopened, record);
    const auto before = displayFields(opened);
    const auto after = displayFields(reopened);
    for (size_t i = 0; i < before.size(); ++i) {
        if (*before[i] != *after[i])
            return QStringLiteral("display field from line %1 changed on save and reopen")
                .arg(kTextLines[i]);
    }
    if (reopened.melodyListing.text() != opened.melodyListing.text() + kCrLf)
        return QStringLiteral("the listing did not gain exactly one CR LF on save and reopen");
    return {};
}

}  // namespace

namespace fuzzchecks {

QString checkOpen(QByteArrayView bytes)
{
    // Every byte must survive decoding into text and encoding back. Otherwise the later
    // comparisons could not be exact.
    if (codepage::encode(codepage::decode(bytes)) != bytes)
        return QStringLiteral("the code page lost a byte");

    MainState state;
    openRecord(state, bytes);

    // The lines Open keeps must be the file's lines without their blanks.
    const QStringList lines = plainLines(bytes);
    if (state.openedLines != lines)
        return QStringLiteral("openedLines are not the file's lines without their blanks");
    if (QString fault = checkFields(state, lines); !fault.isEmpty())
        return fault;
    if (QString fault = checkListing(state, lines); !fault.isEmpty())
        return fault;
    // Save and reopen is tried only when the file had all its text lines. A shorter file leaves
    // the listing untouched, so there is nothing of its own to compare.
    if (lines.size() >= kLinesForAllTexts)
        return checkSaveAndReopen(state);
    return {};
}

}  // namespace fuzzchecks
