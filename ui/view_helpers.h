#pragma once

#include "controls.h"

class QComboBox;
class QRadioButton;

// Writers of one control's state into its widget. Callers block signals.
namespace view {

void showComboBox(QComboBox *combo, const ComboBox &state);
// Also clears a button of an exclusive group, which Qt does not allow directly.
void showOptionButton(QRadioButton *button, const OptionButton &state);

}  // namespace view
