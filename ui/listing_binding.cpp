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

QString ListingBinding::toView(const QString &stateText)
{
    QString text = stateText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

QString ListingBinding::toState(const QString &viewText)
{
    QString text = viewText;
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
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
