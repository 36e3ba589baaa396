// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/banded_scroll_bar.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Device rows of one band: fewer than the raster engine splits between
// threads.
constexpr int kBandDeviceRows = 64;

// Rows of the bar in one band: as many as fit in kBandDeviceRows device rows
// with every band edge on the edge of a device row (a band edge inside a
// device row would show); at a ratio that allows no such height, the whole
// bar at once.
int bandHeight(qreal ratio, int wholeHeight)
{
    for (int rows = int(kBandDeviceRows / ratio); rows > 0; --rows) {
        const qreal deviceRows = rows * ratio;
        if (qFuzzyCompare(deviceRows, std::round(deviceRows)))
            return rows;
    }
    return wholeHeight;
}

class BandedScrollBarStyle : public QProxyStyle {
public:
    // A style of the application's kind of its own: a proxy owns its base.
    BandedScrollBarStyle() : QProxyStyle(QApplication::style()->name()) {}

    // Each band is painted whole into a picture of its own, whose bounds
    // limit every fill, and then laid on the bar. A style that paints the
    // bar opaque, groove first, as Fusion does, gives the very pixels it
    // would have painted in place. (A clip would not do: styles replace the
    // painter's clip while they paint.)
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        if (control != CC_ScrollBar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const QRect whole = option->rect;
        const int rows = bandHeight(ratio, whole.height());
        for (int top = whole.top(); top <= whole.bottom(); top += rows) {
            const QRect band(whole.left(), top, whole.width(), std::min(rows, whole.bottom() + 1 - top));
            QImage picture(band.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            QPainter bandPainter(&picture);
            bandPainter.setRenderHints(painter->renderHints());
            bandPainter.translate(-band.topLeft());
            QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
            bandPainter.end();
            painter->drawImage(band.topLeft(), picture);
        }
    }
};

}  // namespace

void paintInBands(QScrollBar *bar)
{
    auto *style = new BandedScrollBarStyle;
    style->setParent(bar);
    bar->setStyle(style);
}
