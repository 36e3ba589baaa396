// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frame_box.h"

#include <QPainter>

void FrameBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QFontMetrics metrics(font());
    // The border runs through the middle of the caption, or along the top
    // when there is none.
    const int lineY = title().isEmpty() ? 0 : metrics.height() / 2;

    painter.setPen(palette().color(group, QPalette::Mid));
    painter.drawRect(rect().adjusted(0, lineY, -1, -1));

    if (title().isEmpty())
        return;
    const QRect caption(6, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
    painter.fillRect(caption, palette().brush(group, QPalette::Window));
    painter.setPen(palette().color(group, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, title());
}
