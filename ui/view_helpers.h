// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "state/controls.h"

#include <QString>

class QComboBox;
class QPlainTextEdit;
class QRadioButton;

// Writers of one control's state into its widget. Callers block signals.
namespace view {

// Lets the text box break its lines as text needs. A text box breaks lines
// at blanks and breaks a longer word anywhere, but to find a blank it
// searches ahead to the end of the word on every line: in a run of
// characters without blanks that costs time growing with the square of the
// run's length (one line of 1 MB: minutes). Text holding such a long run is
// broken anywhere, whose cost grows with the text's length only; other
// text keeps breaking at blanks.
void breakLinesFor(QPlainTextEdit *box, QStringView text);
// Breaks lines anywhere from now on when text holds a long run; for text
// added to what the box already shows.
void breakLinesAlsoFor(QPlainTextEdit *box, QStringView text);

// Shows text with CR LF line ends (a listing, a report) in the box, and
// adds more such text at its end.
void showText(QPlainTextEdit *box, const QString &crLfText);
void appendText(QPlainTextEdit *box, const QString &crLfText);

void showComboBox(QComboBox *combo, const ComboBox &state);
// Also clears the selected button of an exclusive group, which a user cannot
// do but a command may.
void showOptionButton(QRadioButton *button, const OptionButton &state);

}  // namespace view
