// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Plain records of what a control shows. The model keeps one of these per
// control whose state commands change; the widgets only mirror them.

struct Control {
    bool enabled = true;
};

struct OptionButton {
    bool selected = false;
    bool enabled = true;
};

struct MenuItem {
    bool checked = false;
    bool enabled = true;
};

// A drop-down list with an edit area: the edit area shows the prompt until an
// entry is chosen, then the chosen entry's text.
struct ComboBox {
    QStringList entries;
    int selected = -1;  // position of the selected entry, -1 for none
    QString editText;
    bool enabled = true;

    bool hasSelection() const { return selected >= 0 && selected < entries.size(); }
    QString selectedText() const { return hasSelection() ? entries.at(selected) : QString(); }
};
