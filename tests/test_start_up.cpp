// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up with the splash, and the splash window itself.
#include "files/report.h"
#include "support/main_window_fixture.h"
#include "support/planted_entry.h"
#include "testsupport/melody_fixtures.h"
#include "ui/splash.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTimer>


namespace {

// Finds the splash among the top-level widgets by object name and counts it only while visible, so
// a closed splash yields nullptr.
QWidget *visibleSplash()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("Splash") && widget->isVisible())
            return widget;
    return nullptr;
}

}  // namespace

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void mainWindowAppearsWhenTheWaitIsOver();
    void closingKeys_data();
    void closingKeys();
    void clicks();
    void splashDesign();
    void scratchFileIsReplaced();
    void plantedScratchEntry_data();
    void plantedScratchEntry();
};

// A key closes the splash at once; the main window still waits for the end
// of the wait, and is filled before the user can reach it.
void TestStartUp::mainWindowAppearsWhenTheWaitIsOver()
{
    // After start-up the scratch file is expected inside this folder.
    const WorkingFolder folder;
    FakePlatform platform;
    // The splash wait given to the window; startUp must not return before it ends.
    const std::chrono::milliseconds wait(1000);
    MainWindow window(platform, wait);

    // Each flag starts at the value that fails its check, so a timer that never fires fails the
    // test.
    bool splashShown = false;
    bool mainShownWithSplash = true;
    bool splashClosedByKey = false;
    bool mainShownAfterKey = true;
    // This timer fires while startUp is waiting, so that wait must run the event loop. At 50 ms
    // the splash must be up and the main window hidden; a Q key press must then close the splash
    // at once.
    QTimer::singleShot(50, [&] {
        QWidget *splash = visibleSplash();
        splashShown = splash != nullptr;
        mainShownWithSplash = window.isVisible();
        if (splash)
            QTest::keyClick(splash, Qt::Key_Q);
        splashClosedByKey = visibleSplash() == nullptr;
    });
    // At 100 ms the splash is gone, yet the main window must stay hidden until the full wait is
    // over.
    QTimer::singleShot(100, [&] { mainShownAfterKey = window.isVisible(); });

    QElapsedTimer clock;
    clock.start();
    // Returns only after the wait; the elapsed time is checked against it below.
    window.startUp();
    const qint64 elapsed = clock.elapsed();

    QVERIFY(splashShown);
    QVERIFY(!mainShownWithSplash);
    QVERIFY(splashClosedByKey);
    QVERIFY(!mainShownAfterKey);
    QVERIFY(elapsed >= wait.count());
    QVERIFY(window.isVisible());
    QVERIFY(!visibleSplash());
    // The loop-length list already holds its 16 entries by the time the window is shown.
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("cmbTop"))->count(), 16);
    QVERIFY(!window.state().printsMelodyFile);
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("tn.Dat"))));
}

void TestStartUp::closingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    // Letters, digits, space and the editing keys close the splash; function, modifier and arrow
    // keys leave it open.
    QTest::newRow("letter") << int(Qt::Key_A) << true;
    QTest::newRow("digit") << int(Qt::Key_7) << true;
    QTest::newRow("space") << int(Qt::Key_Space) << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << true;
    QTest::newRow("F1") << int(Qt::Key_F1) << false;
    QTest::newRow("Shift") << int(Qt::Key_Shift) << false;
    QTest::newRow("arrow") << int(Qt::Key_Left) << false;
}

void TestStartUp::closingKeys()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    Splash splash;
    splash.show();
    // The key is stored as int in the data column and cast back to Qt::Key here.
    QTest::keyClick(&splash, Qt::Key(key));
    QCOMPARE(splash.isVisible(), !closes);
}

// A click on the frame's free area closes; the picture and labels do nothing.
void TestStartUp::clicks()
{
    Splash splash;
    splash.show();
    // A click on the picture or any label must leave the splash open.
    for (const char *name : {"Image1", "lblProductName", "lblPlatform", "lblVersion"}) {
        QTest::mouseClick(splash.findChild<QWidget *>(QString::fromLatin1(name)), Qt::LeftButton);
        QVERIFY2(splash.isVisible(), name);
    }
    // The point (300, 20) is in Frame1's own coordinates.
    QTest::mouseClick(splash.findChild<QWidget *>(QStringLiteral("Frame1")), Qt::LeftButton, {},
                      QPoint(300, 20));
    QVERIFY(!splash.isVisible());
}

void TestStartUp::splashDesign()
{
    // versionText formats the two numbers as major.minor after "Version ".
    QCOMPARE(Splash::versionText(4, 0), QStringLiteral("Version 4.0"));
    QCOMPARE(Splash::versionText(12, 3), QStringLiteral("Version 12.3"));
    Splash splash;
    // With 1 ms, showFor returns with the splash already hidden, so it both waits and closes.
    splash.showFor(std::chrono::milliseconds(1));
    QVERIFY(!splash.isVisible());
    // 7380 / 15 by 4245 / 15 in integer division gives 492 by 283 pixels.
    QCOMPARE(splash.size(), QSize(7380 / 15, 4245 / 15));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    // The splash is centred on the available area of its own screen.
    QCOMPARE(splash.geometry().center(), splash.screen()->availableGeometry().center());
    const auto text = [&splash](const char *name) {
        return splash.findChild<QLabel *>(QString::fromLatin1(name))->text();
    };
    QCOMPARE(text("lblProductName"), QStringLiteral("Tunovo"));
    QCOMPARE(text("lblPlatform"), QStringLiteral("WIN 95/98/2000/XP"));
    QCOMPARE(text("lblVersion"), QStringLiteral("Version 4.0"));
    QCOMPARE(splash.findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().size(), QSize(96, 96));
    auto *product = splash.findChild<QLabel *>(QStringLiteral("lblProductName"));
    QCOMPARE(product->font().family(), QStringLiteral("Arial"));
    QVERIFY(product->font().bold());
    // The product label is at least 2430 / 15 = 162 pixels wide.
    QVERIFY(product->width() >= 2430 / 15);
}

void TestStartUp::scratchFileIsReplaced()
{
    const WorkingFolder folder;
    const QString old = folder.filePath(QStringLiteral("tn.Dat"));
    // Earlier content is planted so that start-up has something to replace.
    QVERIFY(fixtures::writeBytes(old, "an earlier report\r\n"));
    FakePlatform platform;
    MainWindow window(platform, std::chrono::milliseconds(1));
    window.startUp();
    // Start-up leaves the scratch file empty instead of appending to it.
    QCOMPARE(QFileInfo(old).size(), 0);
}

void TestStartUp::plantedScratchEntry_data()
{
    QTest::addColumn<Planted>("planted");
    // One row per kind of entry, each row named by nameOf.
    for (Planted kind : {Planted::LinkToFile, Planted::DanglingLink, Planted::Fifo, Planted::Folder})
        QTest::newRow(nameOf(kind)) << kind;
}

// Whatever stands under the scratch file's name, the program starts, never
// writes through it, and prints its report.
void TestStartUp::plantedScratchEntry()
{
    QFETCH(Planted, planted);
    const WorkingFolder folder;
    const QString scratch = folder.filePath(QStringLiteral("tn.Dat"));
    const QString target = folder.filePath(QStringLiteral("profile"));
    const QString missing = folder.filePath(QStringLiteral("missing"));
    // target's bytes must survive unchanged, and missing must not come into existence.
    QVERIFY(fixtures::writeBytes(target, "the user's own file\n"));
    QVERIFY(plant(planted, scratch, target, missing));
    {
        FakePlatform platform;
        MainWindow window(platform, std::chrono::milliseconds(1));
        window.startUp();
        QVERIFY(window.isVisible());
        window.findChild<QAction *>(QStringLiteral("mnuPrint"))->trigger();
        const QStringList lines = QString::fromLatin1(report(window.state())).split(QStringLiteral("\r\n"));
        // The print log must hold every piece of the report split on CRLF except the last, which
        // is the empty remainder when the report ends with CRLF.
        QCOMPARE(platform.printLog.lines, lines.mid(0, lines.size() - 1));
    }
    QCOMPARE(fixtures::readBytes(target), QByteArray("the user's own file\n"));
    QVERIFY(!QFileInfo::exists(missing));
    // A planted folder stays a folder; for every other kind, no folder is left under the scratch
    // name.
    QCOMPARE(QFileInfo(scratch).isDir(), planted == Planted::Folder);
    // No symbolic link remains under the scratch name.
    QVERIFY(!QFileInfo(scratch).isSymLink());
}

// QTEST_MAIN creates a full application, because these tests show widgets.
QTEST_MAIN(TestStartUp)
#include "test_start_up.moc"
