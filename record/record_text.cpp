// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/record_text.h"

#include "core/listing.h"

namespace recordtext {

using namespace recordlayout;

QString linesAbove(const TextsAbove &texts)
{
    std::array<QString, kFirstListingLine> lines;  // empty unless the layout fills them
    lines[kBlankLine] = QStringLiteral(" ");
    for (const Heading &heading : kHeadings) {
        // Each heading goes on its line, with the dashes on the line below.
        lines[heading.line] = QLatin1String(heading.text);
        lines[heading.line + 1] = QLatin1String(kDashes);
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        lines[kTextLines[i]] = texts[i];
    QString text;
    for (const QString &line : lines)
        text += line + listing::kCrLf;
    return text;
}

bool hasHeadings(const QStringList &lines)
{
    for (const Heading &heading : kHeadings) {
        // QStringList::value gives an empty string past the end, so a short list fails here
        // instead of being read out of range.
        if (lines.value(heading.line) != QLatin1String(heading.text)
            || lines.value(heading.line + 1) != QLatin1String(kDashes))
            return false;
    }
    return true;
}

}  // namespace recordtext
