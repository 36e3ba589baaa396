// SPDX-License-Identifier: GPL-3.0-or-later
// On a screen with two device pixels to each pixel (run with
// QT_SCALE_FACTOR=2), the pictures are drawn with all of them.
#include "support/main_window_fixture.h"
#include "support/scroll_bar_picture.h"
#include "ui/artwork.h"
#include "ui/circle_window.h"
#include "ui/splash.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

class TestHighDpi : public QObject {
    Q_OBJECT
private slots:
    void picturesCarryTheScreensRatio_data();
    void picturesCarryTheScreensRatio();
    void pictureButtons();
    void splashAndCircleOfFifths();
    void programIcon();
    void scrollBarInBandsLooksTheSame();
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

// Bands are counted in device rows; the bar must still come out whole.
void TestHighDpi::scrollBarInBandsLooksTheSame()
{
    StartedMainWindow main;
    const int listing = main.find<QPlainTextEdit>("Text1")->verticalScrollBar()->height();
    for (int value : {0, 50}) {
        const QImage whole = scrollBarPicture(false, listing, value, true);
        QCOMPARE(whole.devicePixelRatio(), 2.0);
        QCOMPARE(scrollBarPicture(true, listing, value, true), whole);
    }
}

QTEST_MAIN(TestHighDpi)
#include "test_high_dpi.moc"
