// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/melody_file_bounds.h"

#include "core/listing.h"
#include "record/record_lines.h"

#include <QLocale>

#include <algorithm>

namespace openbounds {

static_assert(kMaxListingLines >= 1'000'000 && kMaxLineBytes >= 1024 * 1024,
              "Open must take a million short lines and an unbroken line of 1 MiB");
// Each listing entry counts its CR LF as two more bytes, as Extent::add does.
static_assert(kMaxListingBytes >= kMaxListingLines * (listing::kLongestEntry + 2),
              "a million of the longest entries, each with its CR LF, must fit in the listing");

namespace {

struct Extent {
    qsizetype lines = 0;
    qsizetype bytes = 0;
    qsizetype longestLine = 0;

    void add(QByteArrayView line)
    {
        ++lines;
        // Two bytes are always counted for the line end, even for a lone CR or a last line without
        // one.
        bytes += line.size() + 2;  // with its CR LF
        longestLine = std::max(longestLine, line.size());
    }
};

struct Limits {
    qsizetype lines;
    qsizetype bytes;
    qsizetype longestLine;
};

// Numbers as "5,000,000", whatever the user's locale.
QString number(qsizetype value)
{
    // The English locale is built once and gives the same separators whatever the user's locale.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(qlonglong(value));
}

std::optional<QString> beyond(const Extent &extent, const Limits &limits, const QString &what)
{
    const auto reason = [&what](const QString &measure, qsizetype value, qsizetype limit) {
        return QStringLiteral("%1: %2 (the limit is %3)")
            .arg(what, measure.arg(number(value)), number(limit));
    };
    // The lines are checked first, then the longest line, then the bytes, so a file past several
    // bounds is described by the first of them.
    if (extent.lines > limits.lines)
        return reason(QStringLiteral("%1 lines"), extent.lines, limits.lines);
    if (extent.longestLine > limits.longestLine)
        return reason(QStringLiteral("a line of %1 bytes"), extent.longestLine, limits.longestLine);
    if (extent.bytes > limits.bytes)
        return reason(QStringLiteral("%1 bytes"), extent.bytes, limits.bytes);
    return std::nullopt;
}

}  // namespace

ReadingBound ReadingWatch::passed(QByteArrayView soFar)
{
    if (soFar.size() > kMaxFileBytes)
        return ReadingBound::FileBytes;
    // The last line may go on in the next chunk, its CR LF even cut in two,
    // so it is read again with that chunk.
    LineReader reader(soFar.sliced(m_lastLine));
    QByteArrayView line;
    while (reader.next(line)) {
        if (line.size() > kMaxLineBytes)
            return ReadingBound::LineBytes;
        // m_lastLine moves to the start of each line found. A line cut off by the chunk's end is
        // read again whole with the next chunk, so its length is never counted in pieces.
        m_lastLine = line.data() - soFar.data();
    }
    return ReadingBound::None;
}

std::optional<QString> tooLongToShow(QByteArrayView bytes)
{
    Extent listing;
    Extent file;
    RecordLines walk(bytes);
    RecordLine line;
    while (walk.next(line)) {
        if (line.inListing)
            listing.add(line.asWritten);
        file.add(line.asWritten);
    }
    // For the whole file, the bytes are its real size rather than the sum that assumes CR LF
    // everywhere; the listing keeps that estimate.
    file.bytes = bytes.size();
    // The listing's bounds are checked before the file's, so a file past both is refused for its
    // listing.
    if (auto tooLong = beyond(listing, {kMaxListingLines, kMaxListingBytes, kMaxLineBytes},
                              QStringLiteral("The listing is too long to show")))
        return tooLong;
    return beyond(file, {kMaxFileLines, kMaxFileBytes, kMaxLineBytes},
                  QStringLiteral("The file is too long to open"));
}

}  // namespace openbounds
