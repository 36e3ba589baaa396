#include "listing_binding.h"

#include "listing.h"
#include "view_helpers.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

ListingBinding::ListingBinding(Listing &listing, QPlainTextEdit *view, QObject *parent)
    : QObject(parent), m_listing(listing), m_view(view)
{
    connect(m_view, &QPlainTextEdit::textChanged, this, &ListingBinding::userEdited);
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
        end.insertText(view::withLf(text.mid(m_shownLength)));
    } else {
        m_view->setPlainText(view::withLf(text));
    }
    remember();
}

// Only a user's edit replaces the state's text with the text box's.
void ListingBinding::userEdited()
{
    m_listing.setText(view::withCrLf(m_view->toPlainText()));
    remember();
}

void ListingBinding::remember()
{
    m_shownRevision = m_listing.revision();
    m_shownLength = m_listing.text().size();
}
