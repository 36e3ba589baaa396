// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listing_binding.h"

#include "core/listing.h"
#include "ui/view_helpers.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

ListingBinding::ListingBinding(Listing &listing, QPlainTextEdit *view, QObject *parent)
    : QObject(parent), m_listing(listing), m_view(view)
{
    connect(m_view, &QPlainTextEdit::textChanged, this, &ListingBinding::userEdited);
    connect(m_view->document(), &QTextDocument::contentsChange, this, &ListingBinding::userTyped);
}

void ListingBinding::refresh()
{
    if (m_listing.isEdited())
        return;  // the box shows the newest text already
    const QString &text = m_listing.text();
    if (m_listing.revision() == m_shownRevision && text.size() == m_shownLength)
        return;
    const QSignalBlocker blocker(m_view);
    if (m_listing.revision() == m_shownRevision && text.size() > m_shownLength && m_shownLength >= 0)
        view::appendText(m_view, text.mid(m_shownLength));
    else
        view::showText(m_view, text);
    remember();
}

// Only a user's edit, not a refresh, replaces the state's text with the box's.
void ListingBinding::userEdited()
{
    m_listing.markEdited([this] { return editedText(); });
}

// Typed or pasted text may hold a run too long to break at blanks. Only the
// paragraphs it touched are looked at, so a keystroke costs its paragraph.
void ListingBinding::userTyped(int position, int /*removed*/, int added)
{
    // A refresh has chosen already; a removal adds no run.
    if (m_view->signalsBlocked() || added == 0 || m_view->wordWrapMode() == QTextOption::WrapAnywhere)
        return;
    const QTextDocument *document = m_view->document();
    QTextBlock block = document->findBlock(position);
    const QTextBlock last = document->findBlock(position + added);
    for (; block.isValid(); block = block.next()) {
        view::breakLinesAlsoFor(m_view, block.text());
        if (block == last)
            break;
    }
}

QString ListingBinding::editedText()
{
    QString text = listing::fromDocument(m_view->document()->toRawText());
    m_shownLength = text.size();
    return text;
}

void ListingBinding::remember()
{
    m_shownRevision = m_listing.revision();
    m_shownLength = m_listing.text().size();
}
