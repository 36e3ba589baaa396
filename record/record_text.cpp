// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/record_text.h"

#include "core/listing.h"
#include "record/melody_record.h"

#include <array>

namespace recordtext {

using listing::kCrLf;

namespace {

struct Heading {
    int line;
    const char *text;
};

// Loop length, time signature, mode, key, key values, melody.
constexpr std::array<Heading, 6> kHeadings = {{
    {2, "Melody Length"},
    {6, "Time Signature"},
    {10, "Mode"},
    {14, "Key"},
    {18, "Key Values"},
    {30, "Melody"},
}};

QString headingText(int index)
{
    return QString::fromLatin1(kHeadings[index].text);
}

}  // namespace

QString settingsLines(const MelodyRecord &record)
{
    QString text = QStringLiteral(" ") + kCrLf + kCrLf;
    const auto section = [&](const QString &heading, const QString &value) {
        text += heading + kCrLf + kDashes + kCrLf + value + kCrLf + kCrLf;
    };
    section(headingText(0), record.loopLength);
    section(headingText(1), record.timeSignature);
    section(headingText(2), record.mode);
    section(headingText(3), record.key);
    text += headingText(4) + kCrLf + kDashes + kCrLf;
    return text;
}

QString melodyHeading()
{
    return kCrLf + headingText(5) + kCrLf + kDashes + kCrLf;
}

bool hasHeadings(const QStringList &lines)
{
    for (const Heading &heading : kHeadings) {
        if (lines.value(heading.line) != QLatin1String(heading.text)
            || lines.value(heading.line + 1) != kDashes)
            return false;
    }
    return true;
}

}  // namespace recordtext
