// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/listing_notes.h"

#include "core/duration.h"
#include "core/listing.h"
#include "export/model/key_spelling.h"
#include "export/model/shown_text.h"
#include "record/code_page.h"
#include "record/line_reader.h"

#include <QStringView>

#include <array>
#include <optional>

namespace {

// A file of junk would otherwise flood the terminal.
constexpr int kMaxReportedLines = 100;

// A note name as the program writes it ("A#/Bb") or as a user types it: a
// letter in either case with an optional "#" or "b" ("Bb", "f#", "eb", "c").
// The accidental typed goes into typedAlter.
std::optional<int> pitchClassOfName(QStringView name, int *typedAlter)
{
    if (const std::optional<int> listed = spelling::pitchClassOf(name.toString()))
        return listed;
    static constexpr std::array<int, 7> kLetterPitchClass = {9, 11, 0, 2, 4, 5, 7};  // A to G
    if (name.isEmpty() || name.size() > 2)
        return std::nullopt;
    const char16_t letter = QChar::toUpper(name.front().unicode());
    if (letter < u'A' || letter > u'G')
        return std::nullopt;
    int alter = 0;
    if (name.size() == 2) {
        if (name.back() == u'#')
            alter = 1;
        else if (name.back() == u'b')
            alter = -1;
        else
            return std::nullopt;
    }
    *typedAlter = alter;
    return (kLetterPitchClass[letter - u'A'] + alter + 12) % 12;
}

// The entry of a line, or the reason it is none (when reason is given).
// Texts from the file in the reason are made fit for a terminal.
std::optional<ListingEntry> parseEntry(QStringView line, QString *reason)
{
    const auto because = [reason](const QString &text) {
        if (reason)
            *reason = text;
        return std::nullopt;
    };
    const qsizetype tab = line.indexOf(u'\t');
    if (tab < 0)
        return because(QStringLiteral("no TAB between note and duration"));
    QStringView note = line.first(tab);
    const QStringView digits = line.sliced(tab + 1);

    ListingEntry entry;
    const std::optional<Duration> duration = durationOfCode(digits);
    if (!duration)
        return because(QStringLiteral("duration \"%1\" is not 1, 2 or 4").arg(shownText(digits)));
    entry.duration = quarterNotes(*duration);
    if (note.isEmpty())
        return because(QStringLiteral("no note text"));
    if (note == listing::kRestText)
        return entry;
    if (note.startsWith(listing::kOctaveMark)) {
        entry.octaveUp = true;
        note = note.sliced(1);
    }
    const std::optional<int> pitchClass = pitchClassOfName(note, &entry.typedAlter);
    if (!pitchClass)
        return because(QStringLiteral("unknown note \"%1\"").arg(shownText(line.first(tab))));
    entry.pitchClass = *pitchClass;
    return entry;
}

}  // namespace

bool isEntry(QByteArrayView line)
{
    return parseEntry(codepage::decode(line), nullptr).has_value();
}

std::vector<ListingEntry> readListing(const QString &listing, const QString &fileName,
                                      int firstLine, QStringList *warnings)
{
    std::vector<ListingEntry> entries;
    int lineNumber = firstLine;
    int skipped = 0;
    for (const QStringView rawLine : QStringView(listing).split(listing::kCrLf)) {
        const QStringView line = trimBlanks(rawLine);
        if (!line.isEmpty() && line != listing::kHeader) {
            QString reason;
            if (const std::optional<ListingEntry> entry = parseEntry(line, &reason))
                entries.push_back(*entry);
            else if (++skipped <= kMaxReportedLines)
                warnings->append(QStringLiteral("%1:%2: line skipped: %3")
                                     .arg(fileName).arg(lineNumber).arg(reason));
        }
        ++lineNumber;
    }
    if (skipped > kMaxReportedLines)
        warnings->append(QStringLiteral("%1: %2 more lines skipped")
                             .arg(fileName).arg(skipped - kMaxReportedLines));
    return entries;
}
