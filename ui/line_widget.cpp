/*
 * Paints a one-pixel line in the text colour along the widget's top edge or its left edge.
 */
#include "line_widget.h"

#include <QPainter>

void LineWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    if (m_orientation == Qt::Horizontal)
        painter.drawLine(0, 0, width() - 1, 0);
    else
        painter.drawLine(0, 0, 0, height() - 1);
}
