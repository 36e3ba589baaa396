// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/listing.h"

#include <utility>

namespace listing {

QString entry(const QString &noteText, Duration duration)
{
    return kCrLf + noteText + QLatin1Char('\t') + listingCode(duration);
}

// Both conversions walk the text once: QString::replace takes seconds on a
// listing of millions of lines, as a huge opened file can give.
QString toDocument(const QString &crLfText)
{
    QString text;
    text.reserve(crLfText.size());
    const QChar *c = crLfText.constData();
    const QChar *end = c + crLfText.size();
    for (; c != end; ++c) {
        if (*c == QLatin1Char('\r') && c + 1 != end && c[1] == QLatin1Char('\n')) {
            text.append(QLatin1Char('\n'));
            ++c;
        } else if (*c == QLatin1Char('\n')) {
            text.append(QChar::LineSeparator);
        } else {
            text.append(*c);
        }
    }
    return text;
}

QString fromDocument(const QString &rawText)
{
    QString text;
    text.reserve(rawText.size() + rawText.size() / 8);
    for (QChar c : rawText) {
        if (c == QChar::ParagraphSeparator)
            text.append(QLatin1Char('\r')).append(QLatin1Char('\n'));
        else if (c == QChar::LineSeparator)
            text.append(QLatin1Char('\n'));
        else
            text.append(c);
    }
    return text;
}

}  // namespace listing

void Listing::setText(const QString &text)
{
    m_editedText = nullptr;
    m_text = text;
    ++m_revision;
}

void Listing::reset()
{
    setText(listing::kHeader);
}

void Listing::takeEdit() const
{
    if (!m_editedText)
        return;
    // Cleared first: the view may read the listing while it hands over.
    const std::function<QString()> editedText = std::exchange(m_editedText, nullptr);
    m_text = editedText();
}
