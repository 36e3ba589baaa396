#pragma once

#include <QString>

// The melody listing: one note per line, "note TAB duration", CR LF between
// lines. The text is kept exactly as commands, Open and the user left it.
namespace listing {

inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kHeader = QStringLiteral("Note\tDuration");
// What the listing holds when the window is created: the header with a line end.
inline const QString kInitial = kHeader + kCrLf;

// CR LF, the note text, TAB, the duration's decimal digits.
QString entry(const QString &noteText, qint16 duration);

}  // namespace listing

// The listing text box. Appending is tracked apart from replacing, so that a
// view can add just the new tail instead of showing the whole text again.
class Listing {
public:
    const QString &text() const { return m_text; }

    // Replaces the whole text.
    void setText(const QString &text);
    // Empties the listing, then sets it to the header.
    void reset();
    void append(const QString &entry) { m_text += entry; }

    // Grows by one at every replacement; unchanged by appends.
    quint64 revision() const { return m_revision; }

private:
    QString m_text = listing::kInitial;
    quint64 m_revision = 0;
};
