// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/artwork.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace artwork {

namespace {

// A pixmap of width × height device-independent pixels. A painter on it
// draws in those units and Qt scales them to the device pixels.
QPixmap canvas(int width, int height, qreal ratio, const QColor &fill = Qt::transparent)
{
    QPixmap pixmap(QSize(width, height) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(fill);
    return pixmap;
}

// A card of the motif: a white rectangle tilted by angle degrees around its
// centre, with a note head and stem on it.
void drawCard(QPainter &painter, QPointF centre, qreal width, qreal height, qreal angle,
              const QColor &ink)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(angle);
    const QRectF card(-width / 2, -height / 2, width, height);
    painter.setPen(QPen(QColor(40, 40, 40), std::max(1.0, width / 24)));
    painter.setBrush(QColor(255, 253, 240));
    painter.drawRect(card);

    const qreal headW = width * 0.36;
    const qreal headH = headW * 0.72;
    const QPointF head(-width * 0.08, height * 0.22);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.save();
    painter.translate(head);
    painter.rotate(-20);
    painter.drawEllipse(QRectF(-headW / 2, -headH / 2, headW, headH));
    painter.restore();
    const qreal stemX = head.x() + headW / 2 - width * 0.03;
    painter.setPen(QPen(ink, std::max(1.0, width / 18)));
    painter.drawLine(QPointF(stemX, head.y()), QPointF(stemX, -height * 0.32));
    painter.drawLine(QPointF(stemX, -height * 0.32), QPointF(stemX + width * 0.22, -height * 0.12));
    painter.restore();
}

// A key name such as "C", "Bb" or "F#": the letter, then a small raised
// accidental. centre is the middle of the written name.
void drawKeyName(QPainter &painter, QPointF centre, const QString &name, const QFont &font)
{
    const QString letter = name.left(1);
    const QString accidental = name.mid(1);
    QFont small = font;
    small.setPixelSize(std::max(6, font.pixelSize() * 2 / 3));
    const QFontMetricsF big(font);
    const QFontMetricsF little(small);
    const qreal width = big.horizontalAdvance(letter) + little.horizontalAdvance(accidental);
    const qreal left = centre.x() - width / 2;
    const qreal baseline = centre.y() + big.capHeight() / 2;
    painter.setFont(font);
    painter.drawText(QPointF(left, baseline), letter);
    if (!accidental.isEmpty()) {
        painter.setFont(small);
        painter.drawText(QPointF(left + big.horizontalAdvance(letter), baseline - big.capHeight() * 0.45),
                         accidental);
    }
}

// One or two key names; "Cb/B" writes Cb above B.
void drawKeyLabel(QPainter &painter, QPointF centre, const QString &label, const QFont &font)
{
    const QStringList names = label.split(QLatin1Char('/'));
    const qreal lineHeight = font.pixelSize() + 2;
    qreal y = centre.y() - (names.size() - 1) * lineHeight / 2;
    for (const QString &name : names) {
        drawKeyName(painter, QPointF(centre.x(), y), name, font);
        y += lineHeight;
    }
}

QPointF onCircle(QPointF centre, qreal radius, int hour)
{
    const qreal angle = hour * std::numbers::pi / 6;
    return {centre.x() + radius * std::sin(angle), centre.y() - radius * std::cos(angle)};
}

}  // namespace

qreal screenRatio()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

QPixmap motif(int size, qreal ratio)
{
    QPixmap pixmap = canvas(size, size, ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawMotif(painter, size);
    return pixmap;
}

void drawMotif(QPainter &painter, qreal size)
{
    const qreal s = size;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 238, 250));
    painter.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s / 8, s / 8);

    painter.setPen(QPen(QColor(20, 20, 60), std::max(1.0, s / 48)));
    for (int j = 0; j < 5; ++j) {
        const qreal y = s * (0.3 + 0.1 * j);
        painter.drawLine(QPointF(s * 0.06, y), QPointF(s * 0.94, y));
    }
    drawCard(painter, QPointF(s * 0.34, s * 0.52), s * 0.36, s * 0.5, -14, QColor(20, 20, 120));
    drawCard(painter, QPointF(s * 0.64, s * 0.48), s * 0.36, s * 0.5, 12, QColor(150, 20, 20));
}

namespace {

// The program icon, drawn at a size only when it is first asked for: many
// window systems never ask for a window's icon, and drawing every size of
// it for every window took a fiftieth of the start-up.
class MotifIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        QPixmap &drawn = m_drawn[side];
        if (drawn.isNull())
            drawn = motif(side);
        if (mode == QIcon::Normal || mode == QIcon::Active)
            return drawn;
        QStyleOption option;
        return QApplication::style()->generatedIconPixmap(mode, drawn, &option);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::max(0, std::min(size.width(), size.height()));
        return {side, side};
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), picture);
    }

    // The sizes a window system that takes a list of icons is given.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(96, 96)};
    }

    QString key() const override { return QStringLiteral("motif"); }
    QIconEngine *clone() const override { return new MotifIconEngine(*this); }

private:
    QHash<int, QPixmap> m_drawn;
};

}  // namespace

QIcon programIcon()
{
    return QIcon(new MotifIconEngine);
}

QPixmap splashPicture(qreal ratio)
{
    return motif(96, ratio);
}

QPixmap playPicture(qreal ratio)
{
    QPixmap pixmap = canvas(22, 21, ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 90, 0), 1));
    painter.setBrush(QColor(0, 190, 0));
    const QPointF triangle[] = {{6.5, 3.5}, {17.5, 10.5}, {6.5, 17.5}};
    painter.drawPolygon(triangle, 3);
    return pixmap;
}

namespace {

// A play-control picture of filled blocks with a darker outline.
QPixmap blocksPicture(qreal ratio, QColor outline, QColor fill, std::initializer_list<QRect> blocks)
{
    QPixmap pixmap = canvas(22, 21, ratio);
    QPainter painter(&pixmap);
    painter.setPen(outline);
    painter.setBrush(fill);
    for (const QRect &block : blocks)
        painter.drawRect(block);
    return pixmap;
}

}  // namespace

QPixmap pausePicture(qreal ratio)
{
    return blocksPicture(ratio, QColor(140, 120, 0), QColor(250, 220, 0),
                         {QRect(6, 4, 3, 12), QRect(13, 4, 3, 12)});
}

QPixmap stopPicture(qreal ratio)
{
    return blocksPicture(ratio, QColor(120, 0, 0), QColor(220, 0, 0), {QRect(5, 4, 11, 11)});
}

QPixmap circleOfFifths(qreal ratio)
{
    QPixmap pixmap = canvas(301, 292, ratio, Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0.5, 0.5, 300, 291));

    const QPointF centre(138, 150);
    const qreal radius = 88;
    painter.drawEllipse(centre, radius, radius);
    for (int hour = 0; hour < 12; ++hour)
        painter.drawLine(onCircle(centre, radius - 5, hour), onCircle(centre, radius + 5, hour));

    QFont major(QStringLiteral("Arial"));
    major.setPixelSize(15);
    major.setBold(true);
    QFont minor(QStringLiteral("Arial"));
    minor.setPixelSize(12);

    // Clockwise from 12 o'clock; a slash stacks two names of the same key.
    static const char *const kMajors[12] = {"C",     "G",     "D",  "A",  "E",  "Cb/B",
                                            "Gb/F#", "Db/C#", "Ab", "Eb", "Bb", "F"};
    static const char *const kMinors[12] = {"a",     "e",     "b",     "f#", "c#", "g#/ab",
                                            "eb/d#", "bb/a#", "f",     "c",  "d",  "g"};
    for (int hour = 0; hour < 12; ++hour) {
        const bool stacked = QByteArray(kMajors[hour]).contains('/');
        drawKeyLabel(painter, onCircle(centre, radius + (stacked ? 26 : 18), hour),
                     QString::fromLatin1(kMajors[hour]), major);
        const bool minorStacked = QByteArray(kMinors[hour]).contains('/');
        drawKeyLabel(painter, onCircle(centre, radius - (minorStacked ? 28 : 20), hour),
                     QString::fromLatin1(kMinors[hour]), minor);
    }

    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(13);
    title.setItalic(true);
    painter.setFont(title);
    const QStringList words = {QStringLiteral("Circle"), QStringLiteral("of"), QStringLiteral("fifths")};
    for (int i = 0; i < words.size(); ++i)
        painter.drawText(QRectF(centre.x() - 40, centre.y() - 24 + 16 * i, 80, 16), Qt::AlignCenter,
                         words.at(i));

    QFont legend(QStringLiteral("Arial"));
    legend.setPixelSize(11);
    painter.setFont(legend);
    painter.drawText(QRectF(246, 6, 50, 14), Qt::AlignCenter, QStringLiteral("Major"));
    painter.drawLine(QPointF(254, 22.5), QPointF(288, 22.5));
    painter.drawText(QRectF(246, 25, 50, 14), Qt::AlignCenter, QStringLiteral("Minor"));
    return pixmap;
}

}  // namespace artwork
