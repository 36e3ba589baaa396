// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/circle_window.h"

#include "ui/artwork.h"
#include "ui/twips.h"

#include <QEvent>
#include <QLabel>

// The window gets the Qt::Window flag, so it is a top-level window even when it has a parent. Its
// label is set 15 twips wider and 30 twips taller than the window's own 4500 by 4350, so the chart
// reaches every edge.
CircleWindow::CircleWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("COF"));
    setWindowTitle(QStringLiteral("Circle of Fifths"));
    setWindowIcon(artwork::programIcon());
    resize(twips::toPixels(4500), twips::toPixels(4350));
    move(twips::toPixels(10365), twips::toPixels(735));

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(artwork::circleOfFifths());
    image->setGeometry(twips::toPixels(0, 0, 4515, 4380));
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Watching the label, which covers the window, routes a click on the chart to eventFilter
    // below.
    image->installEventFilter(this);
}

bool CircleWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Any mouse button closes the window. Returning true keeps the label from handling the press
    // as well.
    if (event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
