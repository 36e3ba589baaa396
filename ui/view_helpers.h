#pragma once

#include "controls.h"

#include <QString>

class QComboBox;
class QRadioButton;

// Writers of one control's state into its widget. Callers block signals.
namespace view {

// Text boxes work with LF line ends; the program's texts keep CR LF.
QString withLf(const QString &crLfText);
QString withCrLf(const QString &lfText);

void showComboBox(QComboBox *combo, const ComboBox &state);
// Also clears a button of an exclusive group, which Qt does not allow directly.
void showOptionButton(QRadioButton *button, const OptionButton &state);

}  // namespace view
