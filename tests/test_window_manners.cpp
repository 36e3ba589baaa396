// SPDX-License-Identifier: GPL-3.0-or-later
// How the windows meet the window system and the user: the main window's
// border and close request (its task-bar entry: test_task_bar, under X11),
// the focus after start-up, failure messages that nothing waits on, the
// paper windows' File menus and the file dialog.
#include "support/main_window_fixture.h"
#include "ui/paper_window.h"
#include "ui/qt_platform.h"
#include "ui/secondary_windows.h"

#include <QAction>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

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

struct DialogAnswer {
    std::optional<QString> chosen;
    bool stillAsking = false;   // the dialog was open when the check was done
    bool messageShown = false;  // a message box came up over it
    QStringList listing;        // what the dialog listed then, sorted
};

QStringList listedNames(QFileDialog *dialog)
{
    auto *model = dialog->findChild<QFileSystemModel *>();
    const QModelIndex folder = model->index(dialog->directory().absolutePath());
    QStringList names;
    for (int row = 0; row < model->rowCount(folder); ++row)
        names.append(model->index(row, 0, folder).data().toString());
    names.sort();
    return names;
}

// Runs the real file dialog; check is called on it every few milliseconds
// until it returns true, then the dialog is cancelled (if still open). Gives
// up after ten seconds.
DialogAnswer runFileDialog(bool forSaving, FileDialogSettings &settings,
                           const std::function<bool(QFileDialog *)> &check)
{
    DialogAnswer answer;
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            answer.messageShown = true;
            box->reject();
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog || !dialog->isVisible())
            return;
        if (!done && clock.elapsed() < 10000 && !check(dialog))
            return;
        done = true;
        answer.stillAsking = true;
        answer.listing = listedNames(dialog);
        dialog->reject();
    });
    poll.start(20);
    QtPlatform platform;
    answer.chosen = forSaving ? platform.saveFileName(settings) : platform.openFileName(settings);
    return answer;
}

// Types text into the dialog's name field (or keeps the preset, for no
// text), presses Return, and waits for the dialog to list expected.
DialogAnswer typeIntoFileDialog(bool forSaving, FileDialogSettings &settings, const QString &text,
                                const QStringList &expected)
{
    bool typed = false;
    return runFileDialog(forSaving, settings, [&](QFileDialog *dialog) {
        if (!typed) {
            typed = true;
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!text.isEmpty())
                name->setText(text);
            // Pressed once this check has returned: a message box that the
            // key brings up runs an event loop of its own.
            QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
            return false;
        }
        return listedNames(dialog) == expected;
    });
}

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
    void windowSystemCloseRunsExit();
    void mainWindowTakesTheFocusAfterTheSplash();
    void failureMessages_data();
    void failureMessages();
    void failureMessageShowsPlainText();
    void paperFileMenusOpenWithASeparator_data();
    void paperFileMenusOpenWithASeparator();
    void fileDialogShowsItsPresetName();
    void presetNameSavesNothing();
    void typedWildcardFilters_data();
    void typedWildcardFilters();
    void fileNamedLikeAPatternOpens();
    void fileDialogReadsNoFile();
};

void TestWindowManners::mainWindowHasNoBorder()
{
    StartedMainWindow main;
    QVERIFY(main.window->windowFlags() & Qt::FramelessWindowHint);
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
    QVERIFY(window.state().automaticSettings.selected);
    QVERIFY(!window.state().modeText.isEmpty());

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
    for (const char *name : {"a.tnf", "b.txt"})
        QVERIFY(QFile(folder.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly));
    FileDialogSettings settings;
    settings.fileName = folder.filePath(QStringLiteral("*.tnf"));
    const DialogAnswer answer = typeIntoFileDialog(true, settings, QString(), {"a.tnf"});
    QCOMPARE(answer.chosen, std::optional<QString>());
    QVERIFY(answer.stillAsking);
    QCOMPARE(answer.listing, QStringList{QStringLiteral("a.tnf")});
    QCOMPARE(settings.fileName, folder.filePath(QStringLiteral("*.tnf")));
}

void TestWindowManners::typedWildcardFilters_data()
{
    QTest::addColumn<bool>("forSaving");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");  // empty: the name is chosen as typed
    const QList<std::pair<const char *, QStringList>> patterns = {
        {"*.txt", {"b.txt", "notes.txt", "sub"}},
        {"a*.tnf", {"a.tnf", "ab.tnf", "sub"}},
        {"m?.tnf", {"m1.tnf", "sub"}},
        {"*", {"a.tnf", "ab.tnf", "b.tnf", "b.txt", "m1.tnf", "m12.tnf", "notes.txt", "sub"}},
        {"sub/*.txt", {"c.txt"}},
        // A wildcard anywhere in the name, not only in front.
        {"*b.tnf", {"ab.tnf", "b.tnf", "sub"}},
        {"b.t*", {"b.tnf", "b.txt", "sub"}},
        {"m1?.tnf", {"m12.tnf", "sub"}},
        {"n?tes.*", {"notes.txt", "sub"}},
        {"a?b*", {"sub"}},
        {"sub/?.tnf", {"d.tnf"}},
    };
    for (const bool forSaving : {false, true}) {
        for (const auto &[typed, listed] : patterns) {
            QTest::addRow("%s, %s", forSaving ? "Save As" : "Open", typed)
                << forSaving << QString::fromLatin1(typed) << listed;
        }
    }
    // Brackets are no wildcard: Save As creates the name as typed.
    for (const char *typed : {"[b].tnf", "song [live].tnf", "m[12].tnf"})
        QTest::addRow("Save As, %s", typed) << true << QString::fromLatin1(typed) << QStringList();
}

// A typed wildcard becomes the filter: the list shows what it matches, the
// dialog stays open, and no "File not found" comes up. Any other name is
// chosen.
void TestWindowManners::typedWildcardFilters()
{
    QFETCH(bool, forSaving);
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    for (const char *name : {"a.tnf", "ab.tnf", "b.tnf", "b.txt", "m1.tnf", "m12.tnf",
                             "notes.txt", "sub/c.txt", "sub/d.tnf"})
        QVERIFY(QFile(folder.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly));
    FileDialogSettings settings;
    settings.fileName = folder.filePath(QStringLiteral("*.tnf"));
    const DialogAnswer answer = typeIntoFileDialog(forSaving, settings, typed, listed);
    QVERIFY(!answer.messageShown);
    if (listed.isEmpty()) {
        QVERIFY(!answer.stillAsking);
        QCOMPARE(answer.chosen, std::optional<QString>(folder.filePath(typed)));
        return;
    }
    QVERIFY(answer.stillAsking);
    QCOMPARE(answer.listing.join(u','), listed.join(u','));
    QCOMPARE(answer.chosen, std::optional<QString>());
}

// A file whose name holds a wildcard character is opened as any other.
void TestWindowManners::fileNamedLikeAPatternOpens()
{
    QTemporaryDir folder;
    const QString odd = folder.filePath(QStringLiteral("m?.tnf"));
    QVERIFY(QFile(odd).open(QIODevice::WriteOnly));
    FileDialogSettings settings;
    settings.fileName = folder.filePath(QStringLiteral("*.tnf"));
    const DialogAnswer answer =
        typeIntoFileDialog(false, settings, QStringLiteral("m?.tnf"), {});
    QCOMPARE(answer.chosen, std::optional<QString>(odd));
}

// The names of the files in folder that were opened since the watch began.
QStringList openedFiles(int watch)
{
    QStringList names;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(watch, buffer, sizeof buffer);
        if (length <= 0)
            return names;
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->len > 0 && !(event->mask & IN_ISDIR))
                names.append(QFile::decodeName(event->name));
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

// Listing a folder opens none of its files to tell their types or icons:
// a FIFO would keep the reader waiting for a writer for ever, and so would
// some files of /proc.
void TestWindowManners::fileDialogReadsNoFile()
{
    QTemporaryDir folder;
    const QString pipePath = folder.filePath(QStringLiteral("pipe"));
    const QByteArray pipe = QFile::encodeName(pipePath);
    QCOMPARE(mkfifo(pipe.constData(), 0600), 0);
    // Files whose names do not tell their type, and one whose name does.
    const QStringList files = {QStringLiteral("notes"), QStringLiteral("tune.tnf"),
                               QStringLiteral("picture.png")};
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?>\n<svg/>\n");
    }
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(), IN_OPEN) >= 0);

    FileDialogSettings settings;
    settings.filter = QStringLiteral("Everything | *");
    settings.fileName = folder.filePath(QStringLiteral("tune.tnf"));
    QElapsedTimer sinceShown;
    QStringList typed;
    bool pipeOpened = false;
    const DialogAnswer answer = runFileDialog(false, settings, [&](QFileDialog *dialog) {
        if (!sinceShown.isValid()) {
            sinceShown.start();
            dialog->setFilter(dialog->filter() | QDir::System);  // list the FIFO too
            return false;
        }
        auto *model = dialog->findChild<QFileSystemModel *>();
        typed.clear();
        for (const QString &name : files + QStringList{QStringLiteral("pipe")}) {
            const QModelIndex listed = model->index(folder.filePath(name));
            if (listed.isValid() && !model->type(listed).isEmpty())
                typed.append(name);
        }
        if (typed.size() < files.size() + 1 && sinceShown.elapsed() < 3000)
            return false;
        // A writer that opens without waiting fails when no one reads.
        const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
        pipeOpened = writer >= 0 || errno != ENXIO;
        if (writer >= 0)
            ::close(writer);  // lets a waiting reader go
        return true;
    });
    const QStringList opened = openedFiles(watch);
    ::close(watch);
    QVERIFY2(!pipeOpened, "something in the dialog opened the FIFO for reading");
    QVERIFY2(opened.isEmpty(), qPrintable(opened.join(u' ')));
    QCOMPARE(typed.size(), files.size() + 1);
    QVERIFY(answer.stillAsking);
}

QTEST_MAIN(TestWindowManners)
#include "test_window_manners.moc"
