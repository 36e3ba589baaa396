#pragma once

#include <QObject>

class Listing;
class QPlainTextEdit;

// Keeps the listing text box and the state's listing equal. The state keeps
// CR LF line ends; the text box works with LF.
class ListingBinding : public QObject {
    Q_OBJECT
public:
    ListingBinding(Listing &listing, QPlainTextEdit *view, QObject *parent = nullptr);

    // Shows the state's listing: appends just the new tail when commands only
    // appended since the last showing, else replaces the whole text.
    void refresh();

private:
    void userEdited();
    void remember();

    Listing &m_listing;
    QPlainTextEdit *m_view;
    quint64 m_shownRevision = 0;
    qsizetype m_shownLength = -1;
};
