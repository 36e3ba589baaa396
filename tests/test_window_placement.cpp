// SPDX-License-Identifier: GPL-3.0-or-later
// The borderless main window stays whole on the screen: at its fixed place
// where it fits, moved the least where it does not.
#include "support/main_window_fixture.h"
#include "ui/window_placement.h"

#include <QMargins>
#include <QScreen>

namespace {

// The window at the design's place, 4080 and 3120 twips, in pixels.
const QPoint kFixed(272, 208);
// The main window: 7605 twips wide, 6375 high inside, and a menu bar of 22
// pixels above that.
const QSize kWindow(507, 425 + 22);

}  // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void placed_data();
    void placed();
    void mainWindowOnTheOffscreenScreen();
};

void TestWindowPlacement::placed_data()
{
    QTest::addColumn<QSize>("screen");   // device pixels
    QTest::addColumn<QMargins>("panels");  // device pixels taken by panels
    QTest::addColumn<qreal>("scale");    // device pixels to a window-system pixel
    QTest::addColumn<QPoint>("expected");

    const QMargins none;
    QTest::newRow("1920x1080: fits") << QSize(1920, 1080) << none << 1.0 << kFixed;
    // 208 + 447 = 655 pixels high: exactly to the bottom, still whole.
    QTest::newRow("1024x655: fits exactly") << QSize(1024, 655) << none << 1.0 << kFixed;
    QTest::newRow("1280x1024 at 1.25: fits") << QSize(1280, 1024) << none << 1.25 << kFixed;
    QTest::newRow("2560x1440 at 2: fits") << QSize(2560, 1440) << none << 2.0 << kFixed;
    // 640x512 pixels: up to 640 - 507 and 512 - 447.
    QTest::newRow("1280x1024 at 2: moved left and up")
        << QSize(1280, 1024) << none << 2.0 << QPoint(133, 65);
    // 800x600: only the bottom passes the screen, by 55 pixels.
    QTest::newRow("800x600: moved up") << QSize(800, 600) << none << 1.0 << QPoint(272, 153);
    // 1024x640 pixels.
    QTest::newRow("1280x800 at 1.25: moved up") << QSize(1280, 800) << none << 1.25 << QPoint(272, 193);
    // A panel of 48 device pixels at the bottom leaves 976, 488 pixels.
    QTest::newRow("1280x1024 at 2, bottom panel")
        << QSize(1280, 1024) << QMargins(0, 0, 0, 48) << 2.0 << QPoint(133, 41);
    // A panel of 400 device pixels on the left: the area starts at x = 200
    // and is 440 pixels wide, less than the window: its left edge wins.
    QTest::newRow("1280x1024 at 2, wide left panel")
        << QSize(1280, 1024) << QMargins(400, 0, 0, 0) << 2.0 << QPoint(200, 65);
    // A top panel below the fixed place pushes the window down to it.
    QTest::newRow("1920x1200, top panel of 300")
        << QSize(1920, 1200) << QMargins(0, 300, 0, 0) << 1.0 << QPoint(272, 300);
    // 512x384 pixels: as wide as the window plus 5, and too short for it:
    // the top stays on the screen.
    QTest::newRow("1024x768 at 2: taller than the screen")
        << QSize(1024, 768) << none << 2.0 << QPoint(5, 0);
    // 400x300 pixels: larger both ways; the menu bar's corner stays.
    QTest::newRow("800x600 at 2: larger than the screen")
        << QSize(800, 600) << none << 2.0 << QPoint(0, 0);
}

void TestWindowPlacement::placed()
{
    QFETCH(QSize, screen);
    QFETCH(QMargins, panels);
    QFETCH(qreal, scale);
    QFETCH(QPoint, expected);
    // The window system's free area, in its own pixels.
    const QRect free = QRect(QPoint(0, 0), screen).marginsRemoved(panels);
    const QRect available(qRound(free.left() / scale), qRound(free.top() / scale),
                          qRound(free.width() / scale), qRound(free.height() / scale));
    QCOMPARE(window_placement::placed(available, kWindow, kFixed), expected);
}

// Qt's offscreen screen, 800x800 pixels, holds the window at its place. The
// run at QT_SCALE_FACTOR=2 on a 1280x1024 screen, 640x512 pixels, moves it
// left and up until it stands in the bottom-right corner.
void TestWindowPlacement::mainWindowOnTheOffscreenScreen()
{
    StartedMainWindow main;
    const QRect available = main.window->screen()->availableGeometry();
    const QRect frame = main.window->frameGeometry();
    if (available == QRect(0, 0, 800, 800)) {
        QCOMPARE(frame.topLeft(), kFixed);
    } else {
        QCOMPARE(available, QRect(0, 0, 640, 512));
        QVERIFY(frame.height() > 512 - 208);
        QCOMPARE(frame.topLeft().x(), 640 - 507);
        QCOMPARE(frame.bottom(), 511);
    }
}

QTEST_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
