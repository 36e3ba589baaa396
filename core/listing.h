// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/duration.h"

#include <QString>

#include <functional>

// The melody listing: one note per line, "note TAB duration", CR LF between
// lines. The text is kept exactly as commands, Open and the user left it.
namespace listing {

inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kHeader = QStringLiteral("Note\tDuration");
// What the listing holds when the window is created: the header with a line end.
inline const QString kInitial = kHeader + kCrLf;
// The note text of a rest, and the mark before a note an octave up.
inline const QString kRestText = QStringLiteral("x");
inline constexpr QChar kOctaveMark = u'^';
// The longest entry the program writes, in bytes without its line end: the
// octave mark, the longest note name, a TAB and the one-digit duration
// ("^G#/Ab" TAB "4").
inline constexpr qsizetype kLongestEntry = 8;

// CR LF, the note text, TAB, the duration's listing code.
QString entry(const QString &noteText, Duration duration);

// The program's texts end lines with CR LF and may hold a LF on its own
// inside a line (an opened file can). A text box ends its paragraphs with
// U+2029 and breaks a line inside one at U+2028. toDocument gives the text
// to put into a text box: each CR LF becomes a LF, which the box turns into
// a paragraph end, and a lone LF becomes U+2028. fromDocument takes the
// box's raw text (QTextDocument::toRawText) back. Every other character
// goes both ways unchanged: toPlainText would turn a no-break space into a
// blank.
QString toDocument(const QString &crLfText);
QString fromDocument(const QString &rawText);

}  // namespace listing

// The listing text box. Appending is tracked apart from replacing, so that a
// view can add just the new tail instead of showing the whole text again.
// A view in which the user types marks the listing edited rather than
// handing over its whole text at every keystroke; the text is taken from
// the view when something next reads or changes the listing.
class Listing {
public:
    const QString &text() const
    {
        takeEdit();
        return m_text;
    }

    // Replaces the whole text.
    void setText(const QString &text);
    // Empties the listing, then sets it to the header.
    void reset();
    void append(const QString &entry)
    {
        takeEdit();
        m_text += entry;
    }

    // Grows by one at every replacement by setText or reset; unchanged by
    // appends and by the user's edits.
    quint64 revision() const { return m_revision; }

    // The user changed the text in a view; editedText gives it.
    void markEdited(std::function<QString()> editedText) { m_editedText = std::move(editedText); }
    bool isEdited() const { return bool(m_editedText); }

private:
    void takeEdit() const;

    // Both change when an edit is taken, which reading may do.
    mutable QString m_text = listing::kInitial;
    mutable std::function<QString()> m_editedText;
    quint64 m_revision = 0;
};
