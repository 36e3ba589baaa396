// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loop_length.h"

namespace {

constexpr qsizetype digitsOf(int number)
{
    return number < 10 ? 1 : 1 + digitsOf(number / 10);
}

}  // namespace

std::optional<int> loopLength(const QString &text)
{
    // Digits only, of any number; leading zeros count for nothing, so "08"
    // and "00008" are 8.
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    qsizetype firstSignificant = 0;
    while (firstSignificant < text.size() && text.at(firstSignificant) == QLatin1Char('0'))
        ++firstSignificant;
    const QStringView significant = QStringView(text).sliced(firstSignificant);
    if (significant.isEmpty() || significant.size() > digitsOf(kMaxLoopLength))
        return std::nullopt;
    const int n = significant.toInt();
    if (n < kMinLoopLength || n > kMaxLoopLength)
        return std::nullopt;
    return n;
}
