#include "listing_binding.h"

#include "listing.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

ListingBinding::ListingBinding(Listing &listing, QPlainTextEdit *view, QObject *parent)
    : QObject(parent), m_listing(listing), m_view(view)
{
    connect(m_view, &QPlainTextEdit::textChanged, this, &ListingBinding::userEdited);
}

// Both conversions walk the text once: QString::replace takes seconds on a
// listing of millions of lines, as a huge opened file can give.
QString ListingBinding::toView(const QString &stateText)
{
    QString text;
    text.reserve(stateText.size());
    const QChar *c = stateText.constData();
    const QChar *end = c + stateText.size();
    for (; c != end; ++c) {
        if (*c == QLatin1Char('\r') && c + 1 != end && c[1] == QLatin1Char('\n'))
            continue;  // the LF that follows stands for the pair
        text.append(*c);
    }
    return text;
}

QString ListingBinding::toState(const QString &viewText)
{
    QString text;
    text.reserve(viewText.size() + viewText.size() / 8);
    for (QChar c : viewText) {
        if (c == QLatin1Char('\n'))
            text.append(QLatin1Char('\r'));
        text.append(c);
    }
    return text;
}

void ListingBinding::refresh()
{
    const QString &text = m_listing.text();
    if (m_listing.revision() == m_shownRevision && text.size() == m_shownLength)
        return;
    const QSignalBlocker blocker(m_view);
    if (m_listing.revision() == m_shownRevision && text.size() > m_shownLength && m_shownLength >= 0) {
        QTextCursor end(m_view->document());
        end.movePosition(QTextCursor::End);
        end.insertText(toView(text.mid(m_shownLength)));
    } else {
        m_view->setPlainText(toView(text));
    }
    remember();
}

// Only a user's edit replaces the state's text with the text box's.
void ListingBinding::userEdited()
{
    m_listing.setText(toState(m_view->toPlainText()));
    remember();
}

void ListingBinding::remember()
{
    m_shownRevision = m_listing.revision();
    m_shownLength = m_listing.text().size();
}
