#include "listing.h"

namespace listing {

QString entry(const QString &noteText, qint16 duration)
{
    return kCrLf + noteText + QLatin1Char('\t') + QString::number(duration);
}

}  // namespace listing

void Listing::setText(const QString &text)
{
    m_text = text;
    ++m_revision;
}

void Listing::reset()
{
    setText(listing::kHeader);
}
