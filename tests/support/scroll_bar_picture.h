// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/banded_scroll_bar.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>

// A vertical scroll bar of the given height, shown and grabbed as the
// screen shows it, painted in bands or by the application's style alone.
inline QImage scrollBarPicture(bool inBands, int height, int value, bool enabled)
{
    QScrollBar bar(Qt::Vertical);
    if (inBands)
        paintInBands(&bar);
    bar.setRange(0, 100);
    bar.setPageStep(20);
    bar.setValue(value);
    bar.setEnabled(enabled);
    bar.resize(bar.sizeHint().width(), height);
    bar.show();
    if (!QTest::qWaitForWindowExposed(&bar))
        return {};
    return bar.grab().toImage();
}
