// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QRect>
#include <QString>

#include <span>

class QWidget;

// The main window's controls: what each is, where it sits and how it looks
// when the window is created. Positions and sizes are in twips, measured from
// the top-left corner of the container's inside (see twips.h).
namespace main_layout {

enum class Kind {
    OptionButton,
    Frame,
    ComboBox,
    Label,          // single border
    CentredLabel,   // single border, text centred
    TitleLabel,     // no border, text centred, large font
    Line,
    PictureButton,
    CommandButton,
    TextBox,        // multi-line, vertical scroll bar
};

struct Row {
    const char *name;
    Kind kind;
    const char *container;
    const char *caption;
    // For a line: left and top are its start, width and height run to its end.
    int left, top, width, height;
    bool enabled;
    bool selected;  // option buttons only
};

inline constexpr int kInsideWidth = 7605;
inline constexpr int kInsideHeight = 6375;
inline constexpr int kScreenLeft = 4080;
inline constexpr int kScreenTop = 3120;

std::span<const Row> rows();

// The widget's geometry in pixels; a line covers its end point as well.
QRect pixelGeometry(const Row &row);

// Creates every control under its container, with central as "main", and
// gives them by name.
QHash<QByteArray, QObject *> build(QWidget *central);

}  // namespace main_layout
