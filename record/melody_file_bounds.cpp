// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/melody_file_bounds.h"

#include "record/line_reader.h"
#include "record/record_text.h"

#include <QLocale>

#include <algorithm>

namespace openbounds {

static_assert(kMaxListingLines >= 1'000'000 && kMaxLineBytes >= 1024 * 1024,
              "Open must take a million short lines and an unbroken line of 1 MiB");

namespace {

struct Extent {
    qsizetype lines = 0;
    qsizetype bytes = 0;
    qsizetype longestLine = 0;

    void add(QByteArrayView line)
    {
        ++lines;
        bytes += line.size() + 2;  // with its CR LF
        longestLine = std::max(longestLine, line.size());
    }
};

struct Limits {
    qsizetype lines;
    qsizetype bytes;
    qsizetype longestLine;
};

// Open ends the listing at a line that reads "end" once blanks are trimmed.
bool isEnd(QByteArrayView line)
{
    return trimBlanks(line) == QByteArrayView("end");
}

// Numbers as "5,000,000", whatever the user's locale.
QString number(qsizetype value)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(qlonglong(value));
}

std::optional<QString> beyond(const Extent &extent, const Limits &limits, const QString &what)
{
    const auto reason = [&what](const QString &measure, qsizetype value, qsizetype limit) {
        return QStringLiteral("%1: %2 (the limit is %3)")
            .arg(what, measure.arg(number(value)), number(limit));
    };
    if (extent.lines > limits.lines)
        return reason(QStringLiteral("%1 lines"), extent.lines, limits.lines);
    if (extent.longestLine > limits.longestLine)
        return reason(QStringLiteral("a line of %1 bytes"), extent.longestLine, limits.longestLine);
    if (extent.bytes > limits.bytes)
        return reason(QStringLiteral("%1 bytes"), extent.bytes, limits.bytes);
    return std::nullopt;
}

}  // namespace

std::optional<QString> tooLongToShow(QByteArrayView bytes)
{
    Extent listing;
    Extent file;
    bool inListing = true;
    LineReader reader(bytes);
    QByteArrayView line;
    while (reader.next(line)) {
        if (file.lines >= recordtext::kFirstListingLine && inListing) {
            inListing = !isEnd(line);
            if (inListing)
                listing.add(line);
        }
        file.add(line);
    }
    file.bytes = bytes.size();
    if (auto tooLong = beyond(listing, {kMaxListingLines, kMaxListingBytes, kMaxLineBytes},
                              QStringLiteral("The listing is too long to show")))
        return tooLong;
    return beyond(file, {kMaxFileLines, kMaxFileBytes, kMaxLineBytes},
                  QStringLiteral("The file is too long to open"));
}

}  // namespace openbounds
