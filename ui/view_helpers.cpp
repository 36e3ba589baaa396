// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/view_helpers.h"

#include "core/listing.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>

namespace view {

namespace {

// Longer runs than this would wrap noticeably slowly at blanks (a few
// milliseconds for a run of this length); a listing line is far shorter.
constexpr qsizetype kLongestRunWrappedAtBlanks = 2000;

// Where a line may be broken without breaking a word. Not every space
// character is one: a no-break space holds its words together.
bool endsRun(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
        || c == QLatin1Char('\r') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool hasLongRunWithoutBlanks(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        if (endsRun(c)) {
            run = 0;
        } else if (++run > kLongestRunWrappedAtBlanks) {
            return true;
        }
    }
    return false;
}

}  // namespace

void breakLinesFor(QPlainTextEdit *box, QStringView text)
{
    box->setWordWrapMode(hasLongRunWithoutBlanks(text) ? QTextOption::WrapAnywhere
                                                       : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void breakLinesAlsoFor(QPlainTextEdit *box, QStringView text)
{
    if (box->wordWrapMode() != QTextOption::WrapAnywhere && hasLongRunWithoutBlanks(text))
        box->setWordWrapMode(QTextOption::WrapAnywhere);
}

void showText(QPlainTextEdit *box, const QString &crLfText)
{
    const QString shown = listing::toDocument(crLfText);
    breakLinesFor(box, shown);
    box->setPlainText(shown);
}

void appendText(QPlainTextEdit *box, const QString &crLfText)
{
    const QString tail = listing::toDocument(crLfText);
    breakLinesAlsoFor(box, tail);
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    end.insertText(tail);
}

void showComboBox(QComboBox *combo, const ComboBox &state)
{
    QStringList shown;
    shown.reserve(combo->count());
    for (int i = 0; i < combo->count(); ++i)
        shown.append(combo->itemText(i));
    if (shown != state.entries) {
        combo->clear();
        combo->addItems(state.entries);
    }
    QLineEdit *edit = combo->lineEdit();
    const QString shownBefore = edit->text();
    combo->setCurrentIndex(state.hasSelection() ? state.selected : -1);
    if (combo->currentText() != state.editText)
        combo->setEditText(state.editText);
    // A new text is shown from its start, as a list shows its entries; text
    // the user is typing keeps its cursor.
    if (edit->text() != shownBefore)
        edit->setCursorPosition(0);
    combo->setEnabled(state.enabled);
}

void showOptionButton(QRadioButton *button, const OptionButton &state)
{
    if (button->isChecked() != state.selected) {
        QButtonGroup *group = button->group();
        if (!state.selected && group && group->exclusive()) {
            group->setExclusive(false);
            button->setChecked(false);
            group->setExclusive(true);
        } else {
            button->setChecked(state.selected);
        }
    }
    button->setEnabled(state.enabled);
}

}  // namespace view
