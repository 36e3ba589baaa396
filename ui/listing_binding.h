// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class Listing;
class QPlainTextEdit;

// Keeps the listing text box and the state's listing equal. A user's edit
// only marks the listing edited; its text is taken from the box when a
// command reads the listing, so a keystroke costs what it changes, not the
// listing's length.
class ListingBinding : public QObject {
    Q_OBJECT
public:
    ListingBinding(Listing &listing, QPlainTextEdit *view, QObject *parent = nullptr);

    // Shows the state's listing: appends just the new tail when commands only
    // appended since the last showing, else replaces the whole text.
    void refresh();

private:
    void userEdited();
    void userTyped(int position, int removed, int added);
    QString editedText();
    void remember();

    Listing &m_listing;
    QPlainTextEdit *m_view;
    quint64 m_shownRevision = 0;
    qsizetype m_shownLength = -1;
};
