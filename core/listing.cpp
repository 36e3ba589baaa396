#include "listing.h"

#include <utility>

namespace listing {

QString entry(const QString &noteText, qint16 duration)
{
    return kCrLf + noteText + QLatin1Char('\t') + QString::number(duration);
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
