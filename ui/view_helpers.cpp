#include "view_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace view {

// Both conversions walk the text once: QString::replace takes seconds on a
// listing of millions of lines, as a huge opened file can give.
QString withLf(const QString &crLfText)
{
    QString text;
    text.reserve(crLfText.size());
    const QChar *c = crLfText.constData();
    const QChar *end = c + crLfText.size();
    for (; c != end; ++c) {
        if (*c == QLatin1Char('\r') && c + 1 != end && c[1] == QLatin1Char('\n'))
            continue;  // the LF that follows stands for the pair
        text.append(*c);
    }
    return text;
}

QString withCrLf(const QString &lfText)
{
    QString text;
    text.reserve(lfText.size() + lfText.size() / 8);
    for (QChar c : lfText) {
        if (c == QLatin1Char('\n'))
            text.append(QLatin1Char('\r'));
        text.append(c);
    }
    return text;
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
        if (!state.selected && button->autoExclusive()) {
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        } else {
            button->setChecked(state.selected);
        }
    }
    button->setEnabled(state.enabled);
}

}  // namespace view
