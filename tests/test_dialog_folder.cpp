// SPDX-License-Identifier: GPL-3.0-or-later
// Where the Open and Save As dialogs start: in the music folder (or home)
// when Tunovo works in the state folder the menu gives it, otherwise in the
// working folder, even after a dialog elsewhere was cancelled; a file chosen
// before always wins.
#include "ui/dialog_folder.h"
#include "ui/qt_platform.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The folder the real file dialog shows when it opens; it is then cancelled.
QString shownFolder(const QString &firstFolder, bool forSaving, FileDialogSettings settings = {})
{
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        shown = dialog->directory().absolutePath();
        dialog->reject();
    });
    poll.start(20);
    QtPlatform platform(nullptr, firstFolder);
    const std::optional<QString> chosen =
        forSaving ? platform.saveFileName(settings) : platform.openFileName(settings);
    return chosen ? QStringLiteral("(accepted)") : shown;
}

}  // namespace

class TestDialogFolder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void firstFolder_data();
    void firstFolder();
    void dialogsStartThere_data();
    void dialogsStartThere();

private:
    QString path(const QString &relative) const { return m_root.filePath(relative); }
    // Sets XDG_STATE_HOME, or unsets it for "unset".
    static void setStateHome(const QString &value);

    QTemporaryDir m_root;
    QString m_previousFolder = QDir::currentPath();
};

void TestDialogFolder::initTestCase()
{
    QVERIFY(m_root.isValid());
    // A home of the test's own, with no user-dirs.dirs: its music folder is
    // ~/Music.
    qputenv("HOME", QFile::encodeName(path("home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
    for (const char *folder : {"home/.local/state/tunovo", "state/tunovo", "elsewhere", "other/tunovo", "config"})
        QVERIFY(QDir().mkpath(path(QString::fromLatin1(folder))));
    QVERIFY(QFile::link(path("state/tunovo"), path("link")));
}

void TestDialogFolder::init()
{
    QVERIFY(QDir().mkpath(path("home/Music")));
}

void TestDialogFolder::cleanupTestCase()
{
    QDir::setCurrent(m_previousFolder);
}

void TestDialogFolder::setStateHome(const QString &value)
{
    if (value == QLatin1String("unset"))
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", QFile::encodeName(value));
}

void TestDialogFolder::firstFolder_data()
{
    QTest::addColumn<QString>("stateHome");  // relative to the test's root, or "unset"
    QTest::addColumn<QString>("working");
    QTest::addColumn<bool>("musicFolder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the state folder") << "/state" << "state/tunovo" << true << "home/Music";
    QTest::newRow("the state folder, no music folder") << "/state" << "state/tunovo" << false << "home";
    QTest::newRow("the state folder through a link") << "/state" << "link" << true << "home/Music";
    QTest::newRow("no XDG_STATE_HOME") << "unset" << "home/.local/state/tunovo" << true << "home/Music";
    QTest::newRow("a relative XDG_STATE_HOME is ignored")
        << "state" << "home/.local/state/tunovo" << true << "home/Music";
    QTest::newRow("another folder") << "/state" << "elsewhere" << true << "elsewhere";
    QTest::newRow("the state folder's parent") << "/state" << "state" << true << "state";
    QTest::newRow("another folder named tunovo") << "/state" << "other/tunovo" << true << "other/tunovo";
    QTest::newRow("the default folder while XDG_STATE_HOME is set")
        << "/state" << "home/.local/state/tunovo" << true << "home/.local/state/tunovo";
}

void TestDialogFolder::firstFolder()
{
    QFETCH(QString, stateHome);
    QFETCH(QString, working);
    QFETCH(bool, musicFolder);
    QFETCH(QString, expected);
    setStateHome(stateHome.startsWith(QLatin1Char('/')) ? path(stateHome.mid(1)) : stateHome);
    if (!musicFolder)
        QVERIFY(QDir(path("home/Music")).removeRecursively());
    QCOMPARE(dialog_folder::firstFolder(path(working)), path(expected));
}

void TestDialogFolder::dialogsStartThere_data()
{
    QTest::addColumn<bool>("forSaving");
    QTest::addColumn<QString>("working");
    QTest::addColumn<QString>("remembered");  // a file chosen before, or none
    QTest::addColumn<QString>("expected");

    for (const bool forSaving : {true, false}) {
        const char *dialog = forSaving ? "Save As" : "Open";
        QTest::addRow("%s, started from the menu", dialog)
            << forSaving << "state/tunovo" << "" << "home/Music";
        QTest::addRow("%s, started elsewhere", dialog) << forSaving << "elsewhere" << "" << "elsewhere";
        QTest::addRow("%s, from the menu after a file was chosen", dialog)
            << forSaving << "state/tunovo" << "other/tunovo/a.tnf" << "other/tunovo";
    }
}

// As the program starts: the platform is given the first folder for the
// folder it works in.
void TestDialogFolder::dialogsStartThere()
{
    QFETCH(bool, forSaving);
    QFETCH(QString, working);
    QFETCH(QString, remembered);
    QFETCH(QString, expected);
    setStateHome(path("state"));
    QVERIFY(QDir::setCurrent(path(working)));
    FileDialogSettings settings;
    if (!remembered.isEmpty())
        settings.fileName = path(remembered);
    const QString first = dialog_folder::firstFolder(QDir::currentPath());
    QCOMPARE(shownFolder(first, forSaving, settings), QFileInfo(path(expected)).canonicalFilePath());
}

QTEST_MAIN(TestDialogFolder)
#include "test_dialog_folder.moc"
