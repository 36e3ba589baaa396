// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// How big a melody file Open takes. A text box costs tens of bytes a line
// and lays out a long line at once, so a damaged or hostile file of many
// short lines, or of one huge line, would hold the window for minutes and
// could exhaust memory. The bounds were measured so that Open at each of them
// stays well under 1 GB and leaves the window answering within seconds (see
// docs/performance.md); no melody the program makes comes near them.
namespace openbounds {

// The listing: the lines from the record's listing line to "end" (see
// RecordLines). A million of the longest entries the program writes, each
// with its CR LF, fit in its bytes.
inline constexpr qsizetype kMaxListingLines = 1'000'000;
inline constexpr qsizetype kMaxListingBytes = 12 * 1024 * 1024;
// Any one line of the file, listing or not, without its line end.
inline constexpr qsizetype kMaxLineBytes = 1024 * 1024;

// The whole file: the listing's bounds and room for the record around it
// (its settings, degree names and headings) and for lines after "end".
inline constexpr qsizetype kMaxFileLines = kMaxListingLines + 1'000;
inline constexpr qsizetype kMaxFileBytes = kMaxListingBytes + 1024 * 1024;

// The bounds that a file's bytes can be seen to pass while they are still
// being read, in chunks: the whole file's bytes and one line's.
enum class ReadingBound { None, FileBytes, LineBytes };

// Follows a file's bytes as they are read, so that the reading stops as soon
// as they pass one of those bounds, long before a file of any size is held.
class ReadingWatch {
public:
    // Given every byte read so far, after each chunk: the bound they pass.
    ReadingBound passed(QByteArrayView soFar);

private:
    qsizetype m_lastLine = 0;  // where the line that may go on starts
};

// Why Open must refuse a file of these bytes ("The listing is too long to
// show: 5,000,000 lines (the limit is 1,000,000)"), or nothing when it may
// show it. Reads the bytes once and keeps nothing of them.
std::optional<QString> tooLongToShow(QByteArrayView bytes);

}  // namespace openbounds
