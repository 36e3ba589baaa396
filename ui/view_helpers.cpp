#include "view_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace view {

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
    combo->setCurrentIndex(state.hasSelection() ? state.selected : -1);
    if (combo->currentText() != state.editText) {
        combo->setEditText(state.editText);
        combo->lineEdit()->setCursorPosition(0);  // show the text's start
    }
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
