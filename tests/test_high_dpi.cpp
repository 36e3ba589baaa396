// SPDX-License-Identifier: GPL-3.0-or-later
// On a screen with two device pixels to each pixel (run with
// QT_SCALE_FACTOR=2), the pictures are drawn with all of them. The main
// window's lines are also checked at ratios between 1 and 2 (the same
// program run with other factors).
#include "support/main_window_fixture.h"
#include "ui/artwork.h"
#include "ui/circle_window.h"
#include "ui/splash.h"

#include <QLabel>
#include <QPushButton>
#include <QtMath>

class TestHighDpi : public QObject {
    Q_OBJECT
private slots:
    void picturesCarryTheScreensRatio_data();
    void picturesCarryTheScreensRatio();
    void pictureButtons();
    void splashAndCircleOfFifths();
    void programIcon();
    void linesShowAtTheScreensRatio();
};

namespace {

struct Picture {
    const char *name;
    QPixmap (*draw)(qreal ratio);
    QSize size;
};

const Picture kPictures[] = {
    {"play", artwork::playPicture, {22, 21}},
    {"pause", artwork::pausePicture, {22, 21}},
    {"stop", artwork::stopPicture, {22, 21}},
    {"splash", artwork::splashPicture, {96, 96}},
    {"circle of fifths", artwork::circleOfFifths, {301, 292}},
};

}  // namespace

void TestHighDpi::picturesCarryTheScreensRatio_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kPictures)); ++i)
        QTest::newRow(kPictures[i].name) << i;
}

void TestHighDpi::picturesCarryTheScreensRatio()
{
    QFETCH(int, index);
    const Picture &expected = kPictures[index];
    QCOMPARE(artwork::screenRatio(), 2.0);
    const QPixmap picture = expected.draw(artwork::screenRatio());
    QCOMPARE(picture.devicePixelRatio(), 2.0);
    QCOMPARE(picture.size(), expected.size * 2);
    QCOMPARE(picture.deviceIndependentSize().toSize(), expected.size);
    // Drawn with every device pixel, not a small picture enlarged.
    const QImage sharp = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage enlarged = expected.draw(1).toImage().convertToFormat(QImage::Format_ARGB32).scaled(
        sharp.size());
    QVERIFY(sharp != enlarged);
}

void TestHighDpi::pictureButtons()
{
    StartedMainWindow main;
    for (const char *name : {"cmdPlay", "Command1", "Command5"}) {
        auto *button = main.find<QPushButton>(name);
        QCOMPARE(button->iconSize(), QSize(22, 21));
        const QPixmap shown = button->icon().pixmap(button->iconSize(), 2.0);
        QCOMPARE(shown.size(), QSize(44, 42));
    }
}

void TestHighDpi::splashAndCircleOfFifths()
{
    Splash splash;
    const QPixmap splashPicture = splash.findChild<QLabel *>(QStringLiteral("Image1"))->pixmap();
    QCOMPARE(splashPicture.devicePixelRatio(), 2.0);
    QCOMPARE(splashPicture.size(), QSize(192, 192));

    CircleWindow chart;
    const QPixmap chartPicture = chart.findChild<QLabel *>(QStringLiteral("Image1"))->pixmap();
    QCOMPARE(chartPicture.devicePixelRatio(), 2.0);
    QCOMPARE(chartPicture.size(), QSize(602, 584));
}

void TestHighDpi::programIcon()
{
    const QPixmap icon = artwork::programIcon().pixmap(QSize(48, 48), 2.0);
    QCOMPARE(icon.size(), QSize(96, 96));
}

namespace {

// Whether every device pixel along the line, in the device rows (or columns)
// that its one pixel covers, has some pixel darker than half-way from the
// window's colour to the text colour.
bool lineIsWhole(const QImage &shot, const QRectF &line, qreal ratio)
{
    const QRect band(QPoint(qFloor(line.left() * ratio), qFloor(line.top() * ratio)),
                     QPoint(qCeil(line.right() * ratio) - 1, qCeil(line.bottom() * ratio) - 1));
    const bool horizontal = line.width() > line.height();
    const int along = horizontal ? band.width() : band.height();
    const int across = horizontal ? band.height() : band.width();
    // The end pixels may be shared with what lies beyond the line.
    for (int i = 1; i < along - 1; ++i) {
        bool dark = false;
        for (int j = 0; j < across && !dark; ++j) {
            const QPoint at = horizontal ? band.topLeft() + QPoint(i, j) : band.topLeft() + QPoint(j, i);
            dark = qGray(shot.pixel(at)) < 128;
        }
        if (!dark)
            return false;
    }
    return true;
}

}  // namespace

// Lines one pixel thick stay on screen, whole, whatever the ratio.
void TestHighDpi::linesShowAtTheScreensRatio()
{
    StartedMainWindow main;
    const qreal ratio = main.window->devicePixelRatio();
    QCOMPARE(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    const QImage shot = main.window->grab().toImage();
    QCOMPARE(shot.devicePixelRatio(), ratio);
    // Dark lines on a light window.
    QVERIFY(qGray(main.window->palette().color(QPalette::Window).rgb()) >= 128);
    for (const char *name : {"Line1", "Line2", "Line3"}) {
        QWidget *line = main.find<QWidget>(name);
        const QRectF inWindow(line->mapTo(main.window.get(), QPoint(0, 0)), line->size());
        QVERIFY2(lineIsWhole(shot, inWindow, ratio), name);
    }
}

QTEST_MAIN(TestHighDpi)
#include "test_high_dpi.moc"
