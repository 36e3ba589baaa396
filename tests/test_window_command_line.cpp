// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's command line: a melody file named there is opened
// after start-up as File > Open opens it; --help and --version answer
// without a display; anything else is a usage error.
#include "support/main_window_fixture.h"
#include "support/program_run.h"
#include "support/test_data.h"
#include "testsupport/melody_fixtures.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcessEnvironment>

using namespace fixtures;

namespace {

// What the window shows of a melody: the Melody Storage and Key Notes
// labels, loop length to octave, and the listing.
QStringList shownTexts(const StartedMainWindow &main)
{
    QStringList texts;
    // Names are used as they are in the window; the order is fixed, so two windows' lists can be
    // compared item by item, with the listing last.
    for (const char *name : {"lblTopNum", "lblBottemNum", "lblModeVal", "lblKeyVal", "lblKeyHead",
                             "lblnote0", "lblnote1", "lblnote2", "lblnote3", "lblnote4", "lblnote5",
                             "lblnote6", "lblnote7"})
        texts.append(main.find<QLabel>(name)->text());
    texts.append(main.find<QPlainTextEdit>("Text1")->toPlainText());
    return texts;
}

// Runs the window program with no display at all, in a fresh folder.
struct ProgramRun {
    // A fresh temporary folder is used as the working folder, so leftBehind sees only what this
    // run wrote.
    QTemporaryDir folder;
    // The exit code is set only on a normal exit; after a crash or a time-out it keeps the default
    // from programrun::Run.
    programrun::Run result;

    explicit ProgramRun(const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With these removed the program has no display to use, so --help, --version and usage
        // errors must be answered before it would need one.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.path());
        // The program's path comes from the TUNOVO_PROGRAM macro.
        process.start(QStringLiteral(TUNOVO_PROGRAM), arguments);
        // After 30 seconds the process is killed and reaped, and result keeps no output, so the
        // checks on it fail.
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            return;
        }
        if (process.exitStatus() == QProcess::NormalExit)
            result.exitCode = process.exitCode();
        // The output is read only once the process has finished, and is decoded with the local
        // 8-bit encoding.
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
    }

    // Whatever the program left in its working folder: no tn.Dat.
    QStringList leftBehind() const
    {
        // Hidden entries are counted too, so that a dot file left behind would also show.
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

}  // namespace

class TestWindowCommandLine : public QObject {
    Q_OBJECT
private slots:
    void namedFileIsOpenedAsOpenDoes();
    void missingFileGivesOpensMessage();
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void usageErrors_data();
    void usageErrors();
};

void TestWindowCommandLine::namedFileIsOpenedAsOpenDoes()
{
    const QString file = dataPath(QStringLiteral("melody_example.tnf"));
    // The file is passed as the command line names it; start-up still creates tn.Dat and shows no
    // open dialog.
    StartedMainWindow started(file);
    QVERIFY(started.window->isVisible());
    QVERIFY(QFile::exists(started.folder.filePath(QStringLiteral("tn.Dat"))));
    QCOMPARE(started.platform.openDialogsShown, 0);
    QVERIFY(started.platform.failures.isEmpty());
    QCOMPARE(displayFields(started.window->state()), kExampleFields);
    QCOMPARE(started.window->state().melodyListing.text(), kExampleOpened);

    // The same file through the menu and the dialog: the same window, and
    // the dialog remembers the file in the same way.
    StartedMainWindow opened;
    // The fake dialog gives back this queued answer, so Open takes the same file without a real
    // dialog.
    opened.platform.openAnswers = {file};
    opened.find<QAction>("mnuOpen")->trigger();
    QCOMPARE(shownTexts(started), shownTexts(opened));
    QCOMPARE(started.window->state().openedLines, opened.window->state().openedLines);
    // Both routes must also leave the same remembered name in the dialog settings.
    QCOMPARE(started.window->state().fileDialog.fileName, opened.window->state().fileDialog.fileName);
}

void TestWindowCommandLine::missingFileGivesOpensMessage()
{
    StartedMainWindow empty;
    const QStringList emptyTexts = shownTexts(empty);

    // A name relative to the working folder, which the message gives in full.
    StartedMainWindow started(QStringLiteral("gone.tnf"));
    QVERIFY(started.window->isVisible());
    QCOMPARE(started.platform.failures.size(), 1);
    // The message names the relative argument resolved against the current folder.
    const QString gone = QDir::current().absoluteFilePath(QStringLiteral("gone.tnf"));
    QCOMPARE(started.platform.failures[0].file, gone);
    // This is the system's text for a missing file.
    QCOMPARE(started.platform.failures[0].reason, QStringLiteral("No such file or directory"));
    // A failed open changes nothing, so the window shows what an empty start-up shows.
    QCOMPARE(shownTexts(started), emptyTexts);

    StartedMainWindow opened;
    // The absolute name through the dialog must give a failure with the same file and reason.
    opened.platform.openAnswers = {gone};
    opened.find<QAction>("mnuOpen")->trigger();
    QCOMPARE(opened.platform.failures.size(), 1);
    QCOMPARE(started.platform.failures[0].file, opened.platform.failures[0].file);
    QCOMPARE(started.platform.failures[0].reason, opened.platform.failures[0].reason);
}

void TestWindowCommandLine::answersWithoutADisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("startOfOutput");
    // Each short form must answer exactly as its long form does.
    QTest::newRow("--version") << "--version" << "tunovo 4.0\n";
    QTest::newRow("-v") << "-v" << "tunovo 4.0\n";
    QTest::newRow("--help") << "--help" << "Usage: ";
    QTest::newRow("-h") << "-h" << "Usage: ";
}

void TestWindowCommandLine::answersWithoutADisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, startOfOutput);
    const ProgramRun run({option});
    QCOMPARE(run.result.exitCode, 0);
    QVERIFY2(run.result.out.startsWith(startOfOutput), qPrintable(run.result.out));
    QCOMPARE(run.result.err, QString());
    QCOMPARE(run.leftBehind(), QStringList());
    // Only the help rows check that the usage names the melody argument and --version.
    if (startOfOutput == QLatin1String("Usage: ")) {
        QVERIFY(run.result.out.contains(QLatin1String("[MELODY]")));
        QVERIFY(run.result.out.contains(QLatin1String("--version")));
    }
}

void TestWindowCommandLine::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("two files") << QStringList{"a.tnf", "b.tnf"} << "Only one melody file";
    QTest::newRow("an empty name") << QStringList{""} << "empty";
    QTest::newRow("an unknown option") << QStringList{"--loop", "4"} << "Unknown option 'loop'";
    // Qt's own option is not passed on to Qt; it is reported as unknown like any other option.
    QTest::newRow("Qt's own window option") << QStringList{"--platform", "offscreen"}
                                            << "Unknown option 'platform'";
    QTest::newRow("--help-all") << QStringList{"--help-all"} << "Unknown option 'help-all'";
}

void TestWindowCommandLine::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const ProgramRun run(arguments);
    // A usage error exits with 2, unlike the 0 of the answers, and puts the message and the usage
    // on standard error, with nothing on standard output.
    QCOMPARE(run.result.exitCode, 2);
    QVERIFY2(run.result.err.contains(message), qPrintable(run.result.err));
    QVERIFY(run.result.err.contains(QLatin1String("Usage: ")));
    QCOMPARE(run.result.out, QString());
    QCOMPARE(run.leftBehind(), QStringList());
}

// QTEST_MAIN makes a full application object, which the windows started here need.
QTEST_MAIN(TestWindowCommandLine)
#include "test_window_command_line.moc"
