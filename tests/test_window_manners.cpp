// SPDX-License-Identifier: GPL-3.0-or-later
// How the windows meet the window system and the user: the main window's
// border and close request, the focus after start-up, failure messages that
// nothing waits on, the paper windows' File menus and the file dialog.
#include "support/main_window_fixture.h"
#include "ui/paper_window.h"
#include "ui/qt_platform.h"
#include "ui/secondary_windows.h"
#include "ui/task_bar.h"

#include <QAction>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

namespace {

QList<QMessageBox *> shownMessages()
{
    QList<QMessageBox *> shown;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            shown.append(box);
    }
    return shown;
}

void closeMessages()
{
    for (QMessageBox *box : shownMessages())
        box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++count;
        return false;
    }
};

// Whether a window had asked to stay out of the task bar when the window
// system was asked to show it.
class SkipAskedAtShow : public QObject {
public:
    int shows = 0;
    bool asked = false;
    bool eventFilter(QObject *window, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            ++shows;
            asked = window->property(task_bar::kSkipProperty).toBool();
        }
        return false;
    }
};

// The fake platform's dialogs and printer, with the real failure messages.
class MessagePlatform : public FakePlatform {
public:
    void showFailure(const QString &file, const QString &reason) override
    {
        FakePlatform::showFailure(file, reason);
        m_qt.showFailure(file, reason);
    }

private:
    QtPlatform m_qt;
};

// The text the file dialog shows in its name box when it opens.
QString presetName(bool forSaving)
{
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            shown = name->text();
        dialog->reject();
    });
    poll.start(20);
    QtPlatform platform;
    FileDialogSettings settings;
    const std::optional<QString> chosen =
        forSaving ? platform.saveFileName(settings) : platform.openFileName(settings);
    return chosen ? QStringLiteral("(accepted)") : shown;
}

}  // namespace

class TestWindowManners : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeMessages(); }
    void mainWindowHasNoBorder();
    void mainWindowStaysOutOfTheTaskBar();
    void windowSystemCloseRunsExit();
    void mainWindowTakesTheFocusAfterTheSplash();
    void failureMessages_data();
    void failureMessages();
    void failureMessageShowsPlainText();
    void paperFileMenusOpenWithASeparator_data();
    void paperFileMenusOpenWithASeparator();
    void fileDialogShowsItsPresetName();
    void presetNameSavesNothing();
};

void TestWindowManners::mainWindowHasNoBorder()
{
    StartedMainWindow main;
    QVERIFY(main.window->windowFlags() & Qt::FramelessWindowHint);
}

// Asked of the window manager before each time the window is mapped; the
// window is otherwise the plain frameless window it was.
void TestWindowManners::mainWindowStaysOutOfTheTaskBar()
{
    FakePlatform platform;
    MainWindow window(platform, std::chrono::milliseconds(0));
    const Qt::WindowFlags flags = window.windowFlags();
    QCOMPARE(flags, Qt::Window | Qt::FramelessWindowHint);
    window.winId();
    QWindow *native = window.windowHandle();
    QVERIFY(native);
    SkipAskedAtShow probe;
    native->installEventFilter(&probe);
    for (int show = 1; show <= 2; ++show) {
        native->setProperty(task_bar::kSkipProperty, false);
        window.show();
        QCOMPARE(probe.shows, show);
        QVERIFY(probe.asked);
        window.hide();
    }
    QCOMPARE(window.windowFlags(), flags);
    QCOMPARE(native->flags(), flags);

    // The other windows keep their entries.
    window.findChild<QAction *>(QStringLiteral("mnuDisStaff"))->trigger();
    QWidget *staff = window.secondaryWindows().staff();
    QVERIFY(staff && staff->windowHandle());
    QVERIFY(!staff->windowHandle()->property(task_bar::kSkipProperty).toBool());
    staff->close();
}

void TestWindowManners::windowSystemCloseRunsExit()
{
    StartedMainWindow main;
    main.find<QAction>("mnuCOf5th")->trigger();
    QPointer<QWidget> chart = main.window->secondaryWindows().circleOfFifths();
    QVERIFY(chart && chart->isVisible());

    // As the window system asks, for instance on Alt+F4.
    QCloseEvent request;
    QCoreApplication::sendEvent(main.window->windowHandle(), &request);
    QVERIFY(request.isAccepted());
    QVERIFY(!main.window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!chart);
}

void TestWindowManners::mainWindowTakesTheFocusAfterTheSplash()
{
    StartedMainWindow main;
    QVERIFY(QTest::qWaitForWindowActive(main.window.get()));
    QCOMPARE(QApplication::activeWindow(), main.window.get());
}

void TestWindowManners::failureMessages_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");
    QTest::newRow("Save As into a missing folder") << "mnuSaveAs" << "missing/b.tnf";
    QTest::newRow("Save into a missing folder") << "mnuSave" << "missing/c.tnf";
    QTest::newRow("Open of a missing file") << "mnuOpen" << "nowhere.tnf";
    QTest::newRow("Print on a failing printer") << "mnuPrint" << "tn.Dat";
}

// Each failure shows one message that names the file; the main window stays
// usable beside it.
void TestWindowManners::failureMessages()
{
    QFETCH(QString, command);
    QFETCH(QString, file);
    const WorkingFolder folder;
    MessagePlatform platform;
    MainWindow window(platform, std::chrono::milliseconds(1));
    window.startUp();

    const QString path = folder.filePath(file);
    platform.saveAnswers = {path};
    platform.openAnswers = {path};
    platform.printerFailsAtLine = 3;
    window.findChild<QAction *>(command)->trigger();

    const QList<QMessageBox *> messages = shownMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.at(0)->text().contains(path), qPrintable(messages.at(0)->text()));
    QCOMPARE(messages.at(0)->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());

    auto *automatic = window.findChild<QRadioButton *>(QStringLiteral("optAutomatic"));
    QTest::mouseClick(automatic, Qt::LeftButton);
    QVERIFY(window.state().optAutomatic.selected);
    QVERIFY(!window.state().lblModeVal.isEmpty());

    // A cancelled dialog shows nothing more.
    platform.saveAnswers.clear();
    platform.openAnswers.clear();
    window.findChild<QAction *>(QStringLiteral("mnuSaveAs"))->trigger();
    window.findChild<QAction *>(QStringLiteral("mnuOpen"))->trigger();
    QCOMPARE(shownMessages().size(), 1);

    QPointer<QMessageBox> box = messages.at(0);
    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!box);
}

void TestWindowManners::failureMessageShowsPlainText()
{
    QtPlatform platform;
    platform.showFailure(QStringLiteral("/tmp/<b>D</b>.tnf"), QStringLiteral("<i>gone</i>"));
    const QList<QMessageBox *> messages = shownMessages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0)->textFormat(), Qt::PlainText);
    QVERIFY(messages.at(0)->text().contains(QStringLiteral("/tmp/<b>D</b>.tnf")));
    QVERIFY(messages.at(0)->text().contains(QStringLiteral("<i>gone</i>")));
}

void TestWindowManners::paperFileMenusOpenWithASeparator_data()
{
    QTest::addColumn<Paper>("paper");
    QTest::newRow("Staff") << Paper::Staff;
    QTest::newRow("Tablature") << Paper::Tablature;
}

void TestWindowManners::paperFileMenusOpenWithASeparator()
{
    QFETCH(Paper, paper);
    std::unique_ptr<QMainWindow> window(createPaperWindow(paper));
    auto *file = window->findChild<QMenu *>(QStringLiteral("mnuFile"));
    QVERIFY(file);
    const QList<QAction *> items = file->actions();
    QVERIFY(items.first()->isSeparator());
    // Shown, not folded away: it takes room at the top of the menu.
    const QRect first = file->actionGeometry(items.first());
    QVERIFY(first.height() > 0);
    QVERIFY(file->actionGeometry(items.at(1)).top() >= first.bottom());

    // Seen: below the menu's border, with room above it, and drawn as the
    // line between the items is.
    file->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(file));
    const QImage shot = file->grab().toImage();
    const int middle = shot.width() / 2;
    const QRect print = file->actionGeometry(items.at(1));
    const QRgb background = shot.pixel(middle, print.top() + 1);
    const QRect between = file->actionGeometry(items.at(2));
    int lineBetween = between.top();
    while (lineBetween <= between.bottom() && shot.pixel(middle, lineBetween) == background)
        ++lineBetween;
    QVERIFY(lineBetween <= between.bottom());

    int row = 0;
    while (shot.pixel(middle, row) != background)  // the border
        ++row;
    const int insideBorder = row;
    while (row < print.top() && shot.pixel(middle, row) == background)
        ++row;
    QVERIFY2(row < print.top(), "no line between the border and the first item");
    QVERIFY(row - insideBorder >= 2);
    for (int x = 0; x < shot.width(); ++x)
        QCOMPARE(shot.pixel(x, row), shot.pixel(x, lineBetween));
    file->hide();
}

void TestWindowManners::fileDialogShowsItsPresetName()
{
    QCOMPARE(presetName(true), QStringLiteral("*.tnf"));
    QCOMPARE(presetName(false), QStringLiteral("*.tnf"));
}

// Taken as it stands, the preset is a pattern, not a name to save under.
void TestWindowManners::presetNameSavesNothing()
{
    QTemporaryDir folder;
    QPointer<QFileDialog> dialog;
    ShowCounter shows;
    bool stillAsking = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        auto *modal = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog && modal) {
            dialog = modal;
            dialog->installEventFilter(&shows);
            dialog->setDirectory(folder.path());
            QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")),
                            Qt::Key_Return);
        } else if (dialog && shows.count > 0 && dialog->isVisible()) {
            stillAsking = true;
            dialog->reject();
        } else if (modal && clock.elapsed() > 10000) {
            modal->reject();  // never wait for ever
        }
    });
    poll.start(20);
    QtPlatform platform;
    FileDialogSettings settings;
    QCOMPARE(platform.saveFileName(settings), std::optional<QString>());
    QVERIFY(stillAsking);
    QCOMPARE(settings.fileName, QStringLiteral("*.tnf"));
}

QTEST_MAIN(TestWindowManners)
#include "test_window_manners.moc"
