// SPDX-License-Identifier: GPL-3.0-or-later
// tunovo-compose as a user runs it: its outputs, its failures and usage
// errors, and tunovo-export taking what it made.
#include "core/version.h"
#include "support/file_size_limit.h"
#include "support/planted_entry.h"
#include "support/program_run.h"
#include "testsupport/melody_fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace fixtures;
using programrun::Run;

namespace {

// Runs the composer built for the tests, waiting up to the 60 seconds that programrun::run allows;
// a crash or a run that outlasts them comes back with exit code -1.
Run compose(const QStringList &arguments)
{
    return programrun::run(QStringLiteral(TUNOVO_COMPOSE_PROGRAM), arguments);
}

// Every entry in dir, hidden ones included.
QStringList entriesOf(const QString &dir)
{
    // QDir::System also lists fifos and links whose target is missing, so a planted entry left
    // behind is seen; sorting by name lets results compare directly with melodyNames.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// Names padded to three digits, as the composer names fewer than 1000 files: a count of 12 gives
// melody-001.tnf to melody-012.tnf.
QStringList melodyNames(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names.append(QStringLiteral("melody-%1.tnf").arg(i, 3, 10, QLatin1Char('0')));
    return names;
}

// The bytes of the first count melody files in dir, in numbering order, so two batches compare
// file by file.
QList<QByteArray> filesOf(const QString &dir, int count)
{
    QList<QByteArray> files;
    for (const QString &name : melodyNames(count))
        files.append(readBytes(QDir(dir).filePath(name)));
    return files;
}

// Rows are written with {dir} because the temporary folder only exists once init has run for each
// test.
QStringList withDir(QStringList arguments, const QString &dir)
{
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("{dir}"), dir);
    return arguments;
}

}  // namespace

// Each test gets a fresh temporary folder from init; path() names an entry inside it.
class TestComposeProgram : public QObject {
    Q_OBJECT

private slots:
    void init();

    void sameSeedSameFiles();
    void standardOutputHoldsOneMelody();
    void closedStandardOutputSaysSo();
    void makesAMissingFolder();
    void replacesWhatStandsUnderAName_data();
    void replacesWhatStandsUnderAName();
    void failuresWriteNothing_data();
    void failuresWriteNothing();
    void fileSizeLimitWritesNothing();
    void wrongUsage_data();
    void wrongUsage();
    void helpAndVersion();
    void loadsNoGuiLibrary();
    void exportTakesABatch();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestComposeProgram::init()
{
    // Replacing the pointer destroys the previous QTemporaryDir, which removes the files that the
    // last test left.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestComposeProgram::sameSeedSameFiles()
{
    const QStringList options = {"--count", "12", "--durations", "random"};
    // Each run writes 12 melodies into a folder of its own, must succeed and must print nothing on
    // standard error.
    const auto run = [&](const QString &folder, const QStringList &seed) {
        const Run result = compose(options + seed + QStringList{path(folder)});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QString());
        QCOMPARE(entriesOf(path(folder)), melodyNames(12));
    };
    // a and b share seed 31, c differs from it by one, and d and e give no seed, so they take
    // their own.
    run("a", {"--seed", "31"});
    run("b", {"--seed", "31"});
    run("c", {"--seed", "32"});
    run("d", {});
    run("e", {});
    const QList<QByteArray> a = filesOf(path("a"), 12);
    QCOMPARE(filesOf(path("b"), 12), a);
    // Not just the batch as a whole: every file of c, d and e differs from a's file at the same
    // position.
    for (const char *other : {"c", "d", "e"}) {
        const QList<QByteArray> files = filesOf(path(other), 12);
        for (int i = 0; i < 12; ++i)
            QVERIFY2(files[i] != a[i], qPrintable(QStringLiteral("%1 %2").arg(other).arg(i + 1)));
    }
    // Without a seed each run takes its own.
    QVERIFY(filesOf(path("d"), 12) != filesOf(path("e"), 12));
}

void TestComposeProgram::standardOutputHoldsOneMelody()
{
    const QStringList options = {"--seed", "5", "--style", "kestrian", "--key", "g"};
    // "-" sends the melody to standard output; the same options written into a folder must give
    // the same bytes as melody-001.tnf.
    const Run out = compose(options + QStringList{"-"});
    QCOMPARE(out.exitCode, 0);
    QVERIFY(compose(options + QStringList{m_dir->path()}).exitCode == 0);
    QCOMPARE(out.out.toLatin1(), readBytes(path("melody-001.tnf")));
    // Every melody file starts with this header; replacesWhatStandsUnderAName checks the same
    // start.
    QVERIFY(out.out.startsWith(" \r\n\r\nMelody Length\r\n"));
}

void TestComposeProgram::closedStandardOutputSaysSo()
{
    QProcess process;
    // Runs in the child after fork and before exec, so the composer starts with descriptor 1
    // already closed.
    process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    process.start(QStringLiteral(TUNOVO_COMPOSE_PROGRAM), {"-"});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()),
             QStringLiteral("tunovo-compose: standard output is closed\n"));
    // 1 is the exit code for failures while working; usage errors give 2.
    QCOMPARE(process.exitCode(), 1);
}

void TestComposeProgram::makesAMissingFolder()
{
    const Run result = compose({"--count", "3", path("new")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(entriesOf(path("new")), melodyNames(3));
}

void TestComposeProgram::replacesWhatStandsUnderAName_data()
{
    QTest::addColumn<Planted>("planted");
    // A planted folder is not replaced but reported; failuresWriteNothing covers that case.
    for (Planted kind : {Planted::LinkToFile, Planted::DanglingLink, Planted::Fifo})
        QTest::newRow(nameOf(kind)) << kind;
}

// An entry planted under a result's name is replaced; nothing is written
// through it or into what it points to.
void TestComposeProgram::replacesWhatStandsUnderAName()
{
    QFETCH(Planted, planted);
    QVERIFY(QDir().mkdir(path("out")));
    const QByteArray targetBytes = "someone's own file";
    QVERIFY(writeBytes(path("target"), targetBytes));
    // Only the second result's name is planted, so the first file is written normally before the
    // composer reaches the entry.
    QVERIFY(plant(planted, path("out/melody-002.tnf"), path("target"), path("missing")));

    const Run result = compose({"--count", "2", "--seed", "1", path("out")});
    QCOMPARE(result.exitCode, 0);
    // The link's target keeps its bytes and the missing target is never created, so nothing went
    // through the link.
    QCOMPARE(readBytes(path("target")), targetBytes);
    QVERIFY(!QFileInfo::exists(path("missing")));
    const QFileInfo replaced(path("out/melody-002.tnf"));
    QVERIFY(!replaced.isSymLink());
    QVERIFY(replaced.isFile());
    QVERIFY(readBytes(replaced.filePath()).startsWith(" \r\n\r\nMelody Length\r\n"));
    QCOMPARE(entriesOf(path("out")), melodyNames(2));
}

void TestComposeProgram::failuresWriteNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("left");  // what {dir}/out holds afterwards

    QTest::newRow("folder without write rights")
        << QStringList{"/proc"} << "/proc/melody-001.tnf: cannot write in this folder" << QStringList{"earlier.tnf"};
    QTest::newRow("a folder under the third file's name")
        << QStringList{"--count", "5", "{dir}/out"} << "{dir}/out/melody-003.tnf: cannot replace: Is a directory"
        << QStringList{"earlier.tnf", "melody-003.tnf"};
    QTest::newRow("a file where the folder goes")
        << QStringList{"{dir}/out/earlier.tnf"} << "{dir}/out/earlier.tnf: not a folder"
        << QStringList{"earlier.tnf"};
    QTest::newRow("folder in a missing folder")
        << QStringList{"{dir}/none/new"} << "{dir}/none/new: cannot make the folder" << QStringList{"earlier.tnf"};
}

// A failure leaves no melody file, no temporary file and the earlier file
// as it was.
void TestComposeProgram::failuresWriteNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(QStringList, left);
    // mkpath makes out and a folder named melody-003.tnf in one step; rows that do not list it
    // remove that folder again.
    QVERIFY(QDir().mkpath(path("out/melody-003.tnf")));
    QVERIFY(writeBytes(path("out/earlier.tnf"), "earlier"));
    if (!left.contains("melody-003.tnf"))
        QVERIFY(QDir().rmdir(path("out/melody-003.tnf")));

    const Run result = compose(withDir(arguments, m_dir->path()));
    QCOMPARE(result.exitCode, 1);
    // replace changes the fetched copy of message in place, so the expected text names this test's
    // folder.
    QVERIFY2(result.err.startsWith("tunovo-compose: " + message.replace("{dir}", m_dir->path())),
             qPrintable(result.err));
    // The failure is reported in exactly one line.
    QCOMPARE(result.err.count('\n'), 1);
    QCOMPARE(entriesOf(path("out")), left);
    QCOMPARE(readBytes(path("out/earlier.tnf")), QByteArray("earlier"));
    // No folder such as none or new and no temporary file is left beside out.
    QCOMPARE(entriesOf(m_dir->path()), QStringList{"out"});
}

// A write cut short, as on a full disk: the folder made for the files goes
// again too.
void TestComposeProgram::fileSizeLimitWritesNothing()
{
    Run result;
    {
        // The limit holds only inside this block, around the one composer run, so the test's own
        // reads and writes afterwards are not cut short.
        FileSizeLimit limit(200);
        QVERIFY(limit.active());
        result = compose({"--count", "4", path("new")});
    }
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("File too large"), qPrintable(result.err));
    // Even the folder new, made for the files, is gone.
    QCOMPARE(entriesOf(m_dir->path()), QStringList());
}

void TestComposeProgram::wrongUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const auto row = [](const char *name, const QStringList &arguments, const char *message) {
        QTest::newRow(name) << arguments << QString::fromLatin1(message);
    };
    row("no output", {"--count", "2"}, "name one OUTPUT");
    row("two outputs", {"{dir}/a", "{dir}/b"}, "name one OUTPUT");
    row("empty output", {""}, "name one OUTPUT");
    // The count must lie from 1 to 1000; 0 and 1001 are the first values outside.
    row("no melodies", {"--count", "0", "{dir}/a"}, "--count takes a whole number from 1 to 1000");
    row("too many melodies", {"--count", "1001", "{dir}/a"}, "--count takes a whole number from 1 to 1000");
    row("count not a number", {"--count", "five", "{dir}/a"}, "--count takes");
    // The seed range is that of an unsigned 64-bit number; 18446744073709551616 is one more than
    // its largest value.
    row("negative seed", {"--seed", "-1", "{dir}/a"}, "--seed takes a whole number from 0 to 18446744073709551615");
    row("seed too large", {"--seed", "18446744073709551616", "{dir}/a"}, "--seed takes");
    row("seed of letters", {"--seed", "x1", "{dir}/a"}, "--seed takes");
    row("loop of 0", {"--length", "0", "{dir}/a"}, "--length takes a whole number from 1 to 16, or random");
    row("loop of 17", {"--length", "17", "{dir}/a"}, "--length takes a whole number from 1 to 16, or random");
    row("time not in the list", {"--time", "3/8", "{dir}/a"}, "--time takes one of 2/2, 2/4, 3/4, 4/4, 5/4, 6/8, 7/4");
    row("mode not in the list", {"--mode", "Ionian", "{dir}/a"}, "--mode takes one of Major, Dorian, Phygian");
    row("key not in the list", {"--key", "H", "{dir}/a"}, "--key takes one of C, C#/Db, D");
    // A key must be given by its whole name, such as C#/Db; one spelling alone is refused.
    row("half a key name", {"--key", "C#", "{dir}/a"}, "--key takes one of");
    row("unknown style", {"--style", "baroque", "{dir}/a"}, "--style takes normal or kestrian");
    row("unknown durations", {"--durations", "eighth", "{dir}/a"}, "--durations takes quarter, half, whole or random");
    row("Kestrian with half notes", {"--style", "kestrian", "--durations", "half", "{dir}/a"},
        "--durations has no effect with --style kestrian");
    // Standard output takes a single melody, so a count of 2 with "-" is a usage error.
    row("standard output with two", {"--count", "2", "-"}, "standard output takes one melody");
    row("unknown option", {"--tempo", "90", "{dir}/a"}, "Unknown option 'tempo'");
    row("option without value", {"{dir}/a", "--seed"}, "Missing value after '--seed'");
}

void TestComposeProgram::wrongUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run result = compose(withDir(arguments, m_dir->path()));
    // 2 marks a usage error, apart from the 1 of a failure while writing.
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.startsWith("tunovo-compose: " + message), qPrintable(result.err));
    QVERIFY2(result.err.endsWith("\nTry 'tunovo-compose --help'.\n"), qPrintable(result.err));
    QCOMPARE(result.out, QString());
    // A usage error creates nothing, not even the folder {dir}/a.
    QCOMPARE(entriesOf(m_dir->path()), QStringList());
}

void TestComposeProgram::helpAndVersion()
{
    // Both help options must list every option together with its range or choices.
    for (const QString &asked : {QStringLiteral("--help"), QStringLiteral("--help-all")}) {
        const Run help = compose({asked});
        QCOMPARE(help.exitCode, 0);
        for (const char *text : {"--count <n>", "1 to 1000", "--seed", "--length <n>", "1 to 16", "--time",
                                 "6/8", "--mode", "Phygian", "--key", "A#/Bb", "--style", "--durations", "OUTPUT"})
            QVERIFY2(help.out.contains(QLatin1String(text)), text);
    }
    const Run version = compose({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    // The version text comes from core/version.h, so the program and the test agree on it.
    QCOMPARE(version.out, QStringLiteral("tunovo-compose " TUNOVO_VERSION "\n"));
}

// The composer runs where no window system is: Qt Core only.
void TestComposeProgram::loadsNoGuiLibrary()
{
    // ldd lists the shared libraries the program loads; Qt Core must be among them and neither Gui
    // nor Widgets.
    const Run ldd = programrun::run(QStringLiteral("ldd"), {QStringLiteral(TUNOVO_COMPOSE_PROGRAM)});
    QCOMPARE(ldd.exitCode, 0);
    QVERIFY2(ldd.out.contains("libQt6Core"), qPrintable(ldd.out));
    QVERIFY2(!ldd.out.contains("libQt6Gui") && !ldd.out.contains("libQt6Widgets"), qPrintable(ldd.out));
}

void TestComposeProgram::exportTakesABatch()
{
    // Six melodies with a fixed seed and drawn lengths, then handed to the exporter in one call
    // for each format.
    QCOMPARE(compose({"--count", "6", "--seed", "12", "--durations", "random", path("melodies")}).exitCode, 0);
    QVERIFY(QDir().mkdir(path("scores")));
    QStringList melodies;
    for (const QString &name : melodyNames(6))
        melodies.append(path("melodies/" + name));
    for (const char *format : {"musicxml", "midi"}) {
        const Run exported = programrun::run(QStringLiteral(TUNOVO_EXPORT_PROGRAM),
                                             QStringList{"-f", format} + melodies + QStringList{path("scores")});
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.err, QString());
    }
    // Built in name order: melody-001.mid sorts before melody-001.musicxml, as entriesOf sorts
    // them.
    QStringList expected;
    for (int i = 1; i <= 6; ++i)
        for (const char *extension : {"mid", "musicxml"})
            expected.append(QStringLiteral("melody-%1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(extension));
    QCOMPARE(entriesOf(path("scores")), expected);
    for (const QString &name : expected)
        QVERIFY2(QFileInfo(path("scores/" + name)).size() > 0, qPrintable(name));
}

// Runs the tests with a QCoreApplication, which is enough because every check here starts programs
// and reads files.
QTEST_GUILESS_MAIN(TestComposeProgram)
#include "test_compose_program.moc"
