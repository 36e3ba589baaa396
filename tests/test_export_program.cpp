// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/export_cases.h"
#include "support/export_process.h"
#include "testsupport/open_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace exportcases;

namespace {

// The bytes init puts into old.mid: a failing run must leave them exactly as they are, and a
// successful export over old.mid must replace them with a MIDI header.
const QByteArray kOldOutput = "old output";

// Every file and folder in dir, hidden ones included, with its size.
QStringList entriesOf(const QString &dir)
{
    QStringList entries;
    // Hidden and System take in dot files and special files, NoDotAndDotDot drops the two folder
    // links, and the sort by name lets two listings be compared entry by entry, so a new, missing
    // or resized file makes them differ.
    const QFileInfoList infos = QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                        | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : infos)
        entries.append(QStringLiteral("%1 %2").arg(info.fileName()).arg(info.size()));
    return entries;
}

// Whether the process holds a file open in dir: its output, which may not
// have a name there until it is complete.
bool writesInto(qint64 pid, const QString &dir)
{
    // Any open path below dir counts; the added slash keeps a sibling folder whose name merely
    // begins with dir's from matching.
    const QStringList files = openfiles::paths(pid);
    return std::any_of(files.begin(), files.end(),
                       [&](const QString &file) { return file.startsWith(dir + QLatin1Char('/')); });
}

// Replaces every {dir} in every argument, for example "{dir}/a.mid" becomes "<temporary
// folder>/a.mid"; the list is taken by value, so the data rows keep their placeholders.
QStringList withDir(QStringList arguments, const QString &dir)
{
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("{dir}"), dir);
    return arguments;
}

// Either an ALSA device folder or this user's PulseAudio socket under /run/user/<uid> is taken as
// a possible sound device, and then the test of playing without one is skipped.
bool soundDevicePresent()
{
    return QFileInfo::exists(QStringLiteral("/dev/snd"))
        || QFileInfo::exists(QStringLiteral("/run/user/%1/pulse/native").arg(getuid()));
}

}  // namespace

// Runs the export program as a separate process, in a fresh temporary folder for each test, and
// judges it only by exit code, standard output and error, and the files left in the folder.
class TestExportProgram : public QObject {
    Q_OBJECT

private slots:
    void init();

    void writesEachFormat_data();
    void writesEachFormat();
    void replacesAnEarlierOutput();
    void replacesTheFileBehindALink();
    void newOutputFollowsTheUmask_data();
    void newOutputFollowsTheUmask();
    void reportsSkippedLinesAndGoesOn();
    void helpAndVersion();
    void failuresLeaveNoFile_data();
    void failuresLeaveNoFile();
    void playWithoutSoundDeviceFails();
    void ctrlCStopsRenderingWithoutAFile();
    void wrongOptionsGiveTheUsage_data();
    void wrongOptionsGiveTheUsage();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A folder with a melody, an earlier output and the inputs of the failures.
void TestExportProgram::init()
{
    // Qt Test calls init before each test function and each data row, so every run starts from the
    // same files; replacing the pointer deletes the previous folder.
    m_dir = std::make_unique<QTemporaryDir>();
    // Writes bytes under a name in the folder and fails the test if the write does not succeed.
    const auto put = [this](const char *name, const QByteArray &bytes) {
        QVERIFY(fixtures::writeBytes(m_dir->filePath(QLatin1String(name)), bytes));
    };
    put("melody.tnf", melodyFile("4/4", "Major", "C", quarters({"C", "D", "E", "F"})));
    put("old.mid", kOldOutput);
    // Rests only, which the program must refuse with "the listing holds no note".
    put("rests.tnf", melodyFile("4/4", "Major", "C", {"x\t4", "x\t1"}));
    // Neither line is expected to yield a note, so this too ends in "the listing holds no note".
    put("junk.tnf", melodyFile("4/4", "Major", "C", {"H\t1", "C\t3"}));
    // Text without a melody file's form, refused as "not a Tunovo melody file".
    put("text.tnf", "Dear diary,\r\ntoday I wrote no melody.\r\n");
    // 301 whole notes at 20 beats a minute last 60 minutes and 12 seconds.
    put("long.tnf", melodyFile("4/4", "Major", "C", QStringList(301, QStringLiteral("C\t4"))));
    // A folder with a melody's name, which the program cannot read as a file.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.tnf")));
    // Where an export into the folder would put melody.tnf as MIDI.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("melody.mid")));
    // A symbolic link and, below, a hard link to the melody: writing to either would overwrite the
    // melody, so both must be refused.
    QVERIFY(QFile::link(m_dir->filePath("melody.tnf"), m_dir->filePath("link.mid")));
    QVERIFY(::link(QFile::encodeName(m_dir->filePath("melody.tnf")).constData(),
                   QFile::encodeName(m_dir->filePath("hard.mid")).constData()) == 0);
}

void TestExportProgram::writesEachFormat_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("magic");
    // Each row names the output and the first bytes of its format; the ".MIDI" row shows the
    // extension is matched without regard to case.
    QTest::newRow(".mid") << QStringList{"{dir}/melody.tnf", "{dir}/a.mid"} << "a.mid" << QByteArray("MThd");
    QTest::newRow(".midi") << QStringList{"{dir}/melody.tnf", "{dir}/a.MIDI"} << "a.MIDI" << QByteArray("MThd");
    QTest::newRow(".musicxml") << QStringList{"{dir}/melody.tnf", "{dir}/a.musicxml"} << "a.musicxml"
                               << QByteArray("<?xml");
    QTest::newRow(".xml") << QStringList{"{dir}/melody.tnf", "{dir}/a.xml"} << "a.xml" << QByteArray("<?xml");
    QTest::newRow(".wav") << QStringList{"{dir}/melody.tnf", "{dir}/a.wav"} << "a.wav" << QByteArray("RIFF");
    QTest::newRow(".flac") << QStringList{"{dir}/melody.tnf", "{dir}/a.flac"} << "a.flac" << QByteArray("fLaC");
    QTest::newRow("-f as the extension")
        << QStringList{"-f", "musicxml", "{dir}/melody.tnf", "{dir}/a.xml"} << "a.xml" << QByteArray("<?xml");
    QTest::newRow("--format, no extension")
        << QStringList{"--format", "flac", "{dir}/melody.tnf", "{dir}/a"} << "a" << QByteArray("fLaC");
    // Tempo 300 and instrument 128 are the highest values the option checks accept (see the usage
    // rows), and the sound font is a system file.
    QTest::newRow("every option")
        << QStringList{"--tempo", "300", "--instrument", "128", "--soundfont",
                       "/usr/share/sounds/sf2/TimGM6mb.sf2", "{dir}/melody.tnf", "{dir}/a.wav"}
        << "a.wav" << QByteArray("RIFF");
}

void TestExportProgram::writesEachFormat()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(QByteArray, magic);
    const QStringList before = entriesOf(m_dir->path());
    const exportprocess::Run run = exportprocess::run(withDir(arguments, m_dir->path()));
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.err, QString());
    QVERIFY(fixtures::readBytes(m_dir->filePath(output)).startsWith(magic));
    // Nothing else is left in the folder: no temporary file, hidden or not.
    QCOMPARE(entriesOf(m_dir->path()).filter(QRegularExpression(QStringLiteral("^\\."))), QStringList());
    // Exactly one new entry: the output itself.
    QCOMPARE(entriesOf(m_dir->path()).size(), before.size() + 1);
}

void TestExportProgram::replacesAnEarlierOutput()
{
    // Same entry count afterwards: old.mid is replaced in place, not joined by a second file.
    const QStringList before = entriesOf(m_dir->path());
    const exportprocess::Run run =
        exportprocess::run({m_dir->filePath("melody.tnf"), m_dir->filePath("old.mid")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(fixtures::readBytes(m_dir->filePath("old.mid")).startsWith("MThd"));
    QCOMPARE(entriesOf(m_dir->path()).size(), before.size());
}

// Through a link the file it points to is replaced, with its rights kept.
void TestExportProgram::replacesTheFileBehindALink()
{
    const QString earlier = m_dir->filePath("old.mid");
    // Rights 0600 on the earlier output, which must survive the replacement.
    QVERIFY(QFile::setPermissions(earlier, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(QFile::link(earlier, m_dir->filePath("to-old.mid")));
    const exportprocess::Run run =
        exportprocess::run({m_dir->filePath("melody.tnf"), m_dir->filePath("to-old.mid")});
    QCOMPARE(run.exitCode, 0);
    // The link itself stays a link; only its target receives the MIDI data.
    QVERIFY(QFileInfo(m_dir->filePath("to-old.mid")).isSymLink());
    QVERIFY(fixtures::readBytes(earlier).startsWith("MThd"));
    // QFile::permissions reports the current user's rights in the User flags as well as the Owner
    // flags, hence both pairs for a file owned by this user.
    QCOMPARE(QFile::permissions(earlier), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

// A new output gets the rights of any new file: what the umask allows.
void TestExportProgram::newOutputFollowsTheUmask_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("MIDI") << "new.mid";
    QTest::newRow("WAV") << "new.wav";
}

void TestExportProgram::newOutputFollowsTheUmask()
{
    QFETCH(QString, output);
    // The child inherits the umask; with 077, a new file's 0666 becomes 0600, read and write for
    // the owner only. It is reset at once so that later tests create files as before.
    const mode_t earlier = ::umask(077);
    const exportprocess::Run run = exportprocess::run({m_dir->filePath("melody.tnf"), m_dir->filePath(output)});
    ::umask(earlier);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(QFile::permissions(m_dir->filePath(output)),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

void TestExportProgram::reportsSkippedLinesAndGoesOn()
{
    const QString melody = fixtures::dataPath(QStringLiteral("export_junk.tnf"));
    const exportprocess::Run run = exportprocess::run({melody, m_dir->filePath("junk.mid")});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 7);
    for (const int line : {35, 36, 37, 38, 39, 40, 43})
        QVERIFY2(run.err.contains(QStringLiteral("%1:%2: line skipped").arg(melody).arg(line)),
                 qPrintable(run.err));
    QVERIFY(QFileInfo::exists(m_dir->filePath("junk.mid")));
}

void TestExportProgram::helpAndVersion()
{
    // Both help options must list every main option on standard output.
    for (const QString &asked : {QStringLiteral("--help"), QStringLiteral("--help-all")}) {
        const exportprocess::Run help = exportprocess::run({asked});
        QCOMPARE(help.exitCode, 0);
        for (const char *option : {"--format", "--tempo", "--instrument", "--soundfont", "--play"})
            QVERIFY2(help.out.contains(QLatin1String(option)), option);
    }
    const exportprocess::Run version = exportprocess::run({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out.trimmed(), QStringLiteral("tunovo-export 4.0"));
}

void TestExportProgram::failuresLeaveNoFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // The {dir} placeholders in arguments and message are filled in by the test function, once the
    // folder is known.
    const auto row = [](const char *name, QStringList arguments, const char *message) {
        QTest::newRow(name) << arguments << QString::fromLatin1(message);
    };
    row("missing melody", {"{dir}/none.tnf", "{dir}/old.mid"}, "{dir}/none.tnf: no such file");
    row("melody is a folder", {"{dir}/folder.tnf", "{dir}/old.mid"}, "{dir}/folder.tnf: cannot read");
    row("not a melody", {"{dir}/text.tnf", "{dir}/old.mid"}, "not a Tunovo melody file");
    row("rests only", {"{dir}/rests.tnf", "{dir}/old.mid"}, "the listing holds no note");
    row("junk only", {"{dir}/junk.tnf", "{dir}/old.mid"}, "the listing holds no note");
    // Nothing can be created under /proc, so this exercises a folder without write rights; the
    // test checks afterwards that no such file appeared.
    row("folder without write rights", {"{dir}/melody.tnf", "/proc/tunovo-export.mid"},
        "cannot write in this folder");
    row("missing folder", {"{dir}/melody.tnf", "{dir}/none/out.mid"}, "cannot write in this folder");
    row("output is the melody", {"-f", "midi", "{dir}/melody.tnf", "{dir}/melody.tnf"},
        "would replace the melody file");
    row("output links to the melody", {"{dir}/melody.tnf", "{dir}/link.mid"},
        "would replace the melody file");
    row("output is a hard link of the melody", {"{dir}/melody.tnf", "{dir}/hard.mid"},
        "would replace the melody file");
    // With the folder as output, the MIDI name inside it would be melody.mid, which init made a
    // folder, so the program must refuse to replace it.
    row("output in the folder is a folder", {"-f", "midi", "{dir}/melody.tnf", "{dir}"}, "cannot replace");
    row("sound font missing", {"--soundfont", "{dir}/none.sf2", "{dir}/melody.tnf", "{dir}/a.wav"}, "{dir}/none.sf2: sound font not found");
    row("sound font of text", {"-f", "flac", "--soundfont", "{dir}/text.tnf", "{dir}/melody.tnf",
                               "{dir}/a.flac"}, "not a SoundFont file");
    // 301 whole notes are 1204 beats: 60.2 minutes at tempo 20, over the limit, while at 21 they
    // would last about 57.3 minutes.
    row("audio over 60 minutes", {"--tempo", "20", "{dir}/long.tnf", "{dir}/a.wav"},
        "longer than 60 minutes");
    row("playing over 60 minutes", {"--play", "--tempo", "20", "{dir}/long.tnf"},
        "longer than 60 minutes");
}

// Exit code 1, one message, and the folder as it was: no new file, no
// temporary file, the earlier output unchanged.
void TestExportProgram::failuresLeaveNoFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QStringList before = entriesOf(m_dir->path());
    const exportprocess::Run run = exportprocess::run(withDir(arguments, m_dir->path()));
    QCOMPARE(run.exitCode, 1);
    // replace changes message in place, turning the placeholder into the real folder before
    // searching standard error.
    QVERIFY2(run.err.contains(message.replace(QStringLiteral("{dir}"), m_dir->path())), qPrintable(run.err));
    // Warnings of skipped lines may come before it.
    QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    // After skipped-line warnings are dropped, exactly one line, the failure itself, must remain.
    lines.removeIf([](const QString &line) { return line.contains(QStringLiteral(": line skipped: ")); });
    QCOMPARE(lines.size(), 1);
    // The listing compares names and sizes, so a left-over temporary file or a touched output
    // would both show here.
    QCOMPARE(entriesOf(m_dir->path()), before);
    QCOMPARE(fixtures::readBytes(m_dir->filePath("old.mid")), kOldOutput);
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/tunovo-export.mid")));
}

void TestExportProgram::playWithoutSoundDeviceFails()
{
    if (soundDevicePresent())
        QSKIP("this machine has a sound device");
    const exportprocess::Run run = exportprocess::run({"--play", m_dir->filePath("melody.tnf")}, 20000);
    QCOMPARE(run.exitCode, 1);
    // A single line with the program's prefix, no further diagnostics.
    QVERIFY2(run.err.startsWith(QStringLiteral("tunovo-export: no sound device")), qPrintable(run.err));
    QCOMPARE(run.err.count(u'\n'), 1);
}

void TestExportProgram::ctrlCStopsRenderingWithoutAFile()
{
    const QStringList before = entriesOf(m_dir->path());
    QProcess process;
    // Some 57 minutes of audio: many seconds of rendering.
    process.start(QStringLiteral(TUNOVO_EXPORT_PROGRAM),
                  {"--tempo", "21", m_dir->filePath("long.tnf"), m_dir->filePath("long.wav")});
    QVERIFY(process.waitForStarted());
    const qint64 pid = process.processId();
    QVERIFY(pid > 0);
    // Polls for up to ten seconds; the interrupt is sent only after the output is being written,
    // so the test covers a partly written output rather than a stop before any work began.
    QTRY_VERIFY_WITH_TIMEOUT(writesInto(pid, m_dir->path()), 10000);  // rendering has begun
    QCOMPARE(process.state(), QProcess::Running);
    ::kill(pid_t(pid), SIGINT);
    QVERIFY(process.waitForFinished(10000));
    // A normal exit with code 1 means the program catches SIGINT and ends itself rather than being
    // killed by the signal.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()), QStringLiteral("tunovo-export: interrupted\n"));
    // The partly rendered output must be gone, leaving the folder exactly as before.
    QCOMPARE(entriesOf(m_dir->path()), before);
}

void TestExportProgram::wrongOptionsGiveTheUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const auto row = [](const char *name, QStringList arguments, const char *message) {
        QTest::newRow(name) << arguments << QString::fromLatin1(message);
    };
    row("nothing", {}, "a melody file and an output file are needed");
    row("no output", {"{dir}/melody.tnf"}, "a melody file and an output file are needed");
    // An empty string as the output name is an explicit argument, unlike a missing one.
    row("empty output", {"{dir}/melody.tnf", ""}, "the output file name is empty");
    row("three files", {"{dir}/melody.tnf", "{dir}/a.mid", "{dir}/b.mid"}, "existing folder");
    row("--play with an output", {"--play", "{dir}/melody.tnf", "{dir}/a.mid"}, "--play takes");
    row("unknown option", {"--loud", "{dir}/melody.tnf", "{dir}/a.mid"}, "Unknown option 'loud'");
    row("unknown format", {"-f", "ogg", "{dir}/melody.tnf", "{dir}/a.mid"}, "unknown format \"ogg\"");
    row("unknown extension", {"{dir}/melody.tnf", "{dir}/a.txt"}, "cannot tell the format");
    // Tempo 19 and 301 are rejected, so the accepted range is 20 to 300; instruments likewise run
    // from 1 to 128.
    row("tempo too slow", {"--tempo", "19", "{dir}/melody.tnf", "{dir}/a.mid"}, "--tempo takes");
    row("tempo too fast", {"--tempo", "301", "{dir}/melody.tnf", "{dir}/a.mid"}, "--tempo takes");
    row("tempo not a number", {"--tempo", "fast", "{dir}/melody.tnf", "{dir}/a.mid"}, "--tempo takes");
    row("instrument 0", {"--instrument", "0", "{dir}/melody.tnf", "{dir}/a.mid"}, "--instrument takes");
    row("instrument 129", {"--instrument", "129", "{dir}/melody.tnf", "{dir}/a.mid"}, "--instrument takes");
    row("instrument unknown", {"--instrument", "Clarinet", "{dir}/melody.tnf", "{dir}/a.mid"},
        "--instrument takes a name that --instruments lists or a whole number from 1 to 128");
    // The option comes last and so has no value after it.
    row("option without value", {"{dir}/melody.tnf", "{dir}/a.mid", "--tempo"}, "Missing value");
}

void TestExportProgram::wrongOptionsGiveTheUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QStringList before = entriesOf(m_dir->path());
    const exportprocess::Run run = exportprocess::run(withDir(arguments, m_dir->path()));
    // Usage mistakes exit with 2, apart from the 1 that failures while exporting return.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(QStringLiteral("tunovo-export: ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // The message and where to find the usage, which would hide it.
    QVERIFY2(run.err.endsWith(QStringLiteral("\nTry 'tunovo-export --help'.\n")), qPrintable(run.err));
    // Exactly two lines: the message, then the pointer to --help.
    QCOMPARE(run.err.count(u'\n'), 2);
    QCOMPARE(entriesOf(m_dir->path()), before);
}

// Builds main with a console application object only, as no test here needs a window.
QTEST_GUILESS_MAIN(TestExportProgram)
#include "test_export_program.moc"
