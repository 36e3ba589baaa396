// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/duration.h"

namespace {

// Every code is a single digit, which spares a listing of millions of lines
// a text for each comparison.
static_assert(quarterNotes(kDurations.back()) <= 9);

std::optional<Duration> durationOfDigit(char16_t digit)
{
    for (const Duration duration : kDurations) {
        if (digit == u'0' + quarterNotes(duration))
            return duration;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Duration> durationOfCode(QStringView code)
{
    return code.size() == 1 ? durationOfDigit(code.front().unicode()) : std::nullopt;
}

std::optional<Duration> durationOfCode(QByteArrayView code)
{
    return code.size() == 1 ? durationOfDigit(char16_t(uchar(code.front()))) : std::nullopt;
}
