// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// A note's length in quarter notes. A listing entry ends with this number:
// "1", "2" or "4".
enum class Duration : qint16 {
    None = 0,  // none chosen yet; a note entered then is listed with "0"
    Quarter = 1,
    Half = 2,
    Whole = 4,
};

// The durations a note can have, shortest first: the order of the duration
// items, the Display Options buttons and a random draw among them.
inline constexpr std::array<Duration, 3> kDurations = {Duration::Quarter, Duration::Half, Duration::Whole};

constexpr int quarterNotes(Duration duration)
{
    return int(duration);
}

// The digits that end a listing entry of the duration.
inline QString listingCode(Duration duration)
{
    return QString::number(quarterNotes(duration));
}

// The duration whose listing code the text is exactly; none for anything
// else, "0" included. Works on a file's bytes as well as on a text.
std::optional<Duration> durationOfCode(QStringView code);
std::optional<Duration> durationOfCode(QByteArrayView code);
