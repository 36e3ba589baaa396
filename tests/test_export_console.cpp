// SPDX-License-Identifier: GPL-3.0-or-later
// tunovo-export as a console program: standard streams, several files into a
// folder, format names, signals and the terminal kept clean.
#include "support/export_cases.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace exportcases;

namespace {

// Holds one finished run of the program; the defaults, a crash and exit code -1, are what callers
// see when the program never started or was killed after the timeout.
struct Run {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Starts the export program, feeds it the given bytes as standard input and waits up to 60
// seconds; on a timeout it kills the program and returns the defaults, so a hung run fails its
// checks instead of blocking the test.
Run runExport(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral(TUNOVO_EXPORT_PROGRAM), arguments);
    Run run;
    if (!process.waitForStarted())
        return run;
    process.write(input);
    // Closing the write channel gives the program end of input; a run that reads the melody from
    // "-" would otherwise wait for more bytes until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Waits again after the kill so the killed process is reaped before the object is
        // destroyed.
        process.waitForFinished();
        return run;
    }
    // Standard output stays raw bytes because MIDI and WAV data are binary, while standard error
    // is decoded as text for the message checks.
    run.status = process.exitStatus();
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Replaces every "{dir}" in each argument with the given folder; the list is taken by value, so
// the table's row keeps its placeholders.
QStringList withDir(QStringList arguments, const QString &dir)
{
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("{dir}"), dir);
    return arguments;
}

// Lists hidden and system entries too, sorted by name and without "." and "..", so any stray or
// partial file the program leaves behind shows up in comparisons.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// A RIFF header of a sound font with nothing behind it: FluidSynth and the
// libraries under it complain about it in their own words.
const QByteArray kHollowSoundFont = QByteArray("RIFF\xe8\x03\x00\x00sfbkLIST\x04\x00\x00\x00INFO", 24);

}  // namespace

class TestExportConsole : public QObject {
    Q_OBJECT

private slots:
    void init();

    void standardStreams_data();
    void standardStreams();
    void nothingReachesStandardOutputOnFailure_data();
    void nothingReachesStandardOutputOnFailure();
    void severalFilesIntoAFolder();
    void usageErrorsWriteNothing_data();
    void usageErrorsWriteNothing();
    void helpListsOnlyWhatApplies();
    void usageErrorPointsToTheHelp_data();
    void usageErrorPointsToTheHelp();
    void soundLibraryMessagesOnlyWhenVerbose();
    void ctrlCDuringPlayEndsBySignal_data();
    void ctrlCDuringPlayEndsBySignal();
    void fileSizeLimitFailsWithoutAFile();

private:
    // Re-created by init() for every test function, so each test starts with fresh fixtures;
    // replacing the pointer removes the previous folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The bytes written as melody.tnf, kept so rows can also send the same melody on standard
    // input.
    QByteArray m_melody;
};

// Leaves five files and the empty "out" folder, six entries in all, which
// fileSizeLimitFailsWithoutAFile counts on.
void TestExportConsole::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_melody = melodyFile("4/4", "Major", "C", quarters({"C", "D", "E", "F"}));
    const auto put = [this](const char *name, const QByteArray &bytes) {
        QVERIFY(fixtures::writeBytes(m_dir->filePath(QLatin1String(name)), bytes));
    };
    put("melody.tnf", m_melody);
    put("other.tnf", melodyFile("3/4", "Dorian", "D", quarters({"D", "E", "F"})));
    // Plain text with LF line ends and no headings, expected to be refused as not a melody file.
    put("text.tnf", "Dear diary,\ntoday I wrote no melody.\n");
    // A melody holding a single rest, "x", so it has no note to export.
    put("rests.tnf", melodyFile("4/4", "Major", "C", {"x\t4"}));
    put("hollow.sf2", kHollowSoundFont);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("out")));
}

void TestExportConsole::standardStreams_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("melodyOnInput");
    QTest::addColumn<QString>("file");  // where the output goes, or empty for standard output
    QTest::addColumn<QByteArray>("magic");
    // Each row gives the arguments, whether the melody comes on standard input, the file the
    // output should land in (relative to the folder), and the bytes that output must start with;
    // the rows also cover format names in any case and the "mid" and "xml" aliases.
    QTest::newRow("- as melody") << QStringList{"-", "{dir}/a.mid"} << true << "a.mid" << QByteArray("MThd");
    QTest::newRow("- as output") << QStringList{"-f", "midi", "{dir}/melody.tnf", "-"} << false << QString()
                                 << QByteArray("MThd");
    QTest::newRow("both, format in capitals") << QStringList{"-f", "MusicXML", "-", "-"} << true << QString()
                                              << QByteArray("<?xml");
    QTest::newRow("xml") << QStringList{"--format", "xml", "{dir}/melody.tnf", "-"} << false << QString()
                         << QByteArray("<?xml");
    QTest::newRow("mid") << QStringList{"-f", "Mid", "{dir}/melody.tnf", "{dir}/a.midi"} << false << "a.midi"
                         << QByteArray("MThd");
    QTest::newRow("WAV") << QStringList{"-f", "wav", "{dir}/melody.tnf", "-"} << false << QString()
                         << QByteArray("RIFF");
}

void TestExportConsole::standardStreams()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, melodyOnInput);
    QFETCH(QString, file);
    QFETCH(QByteArray, magic);
    // Rows that do not read "-" get empty input, which then closes at once.
    const Run run = runExport(withDir(arguments, m_dir->path()), melodyOnInput ? m_melody : QByteArray());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // A successful export prints nothing at all on standard error.
    QCOMPARE(run.err, QString());
    const QByteArray written = file.isEmpty() ? run.out : fixtures::readBytes(m_dir->filePath(file));
    QVERIFY(written.startsWith(magic));
    // For 1000 bytes of data behind a 44-byte header, the file has 1044 bytes and bytes 4 to 7
    // must read 1036.
    if (magic == "RIFF") {
        // A complete WAV file: its header counts every byte after it.
        QCOMPARE(qFromLittleEndian<quint32>(written.constData() + 4), quint32(written.size() - 8));
    }
    // When the output goes to a file, nothing may leak onto standard output.
    if (!file.isEmpty())
        QCOMPARE(run.out, QByteArray());
}

void TestExportConsole::nothingReachesStandardOutputOnFailure_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message");
    // The first two rows feed the same notes with LF and then with CR LF ends, so each refusal is
    // checked for its own reason.
    QTest::newRow("input is no melody, LF ends") << QStringList{"-f", "midi", "-", "-"}
                                                 << QByteArray("C\t1\nD\t1\n") << "lines end in LF alone";
    QTest::newRow("input has no headings") << QStringList{"-f", "midi", "-", "-"}
                                           << QByteArray("C\t1\r\nD\t1\r\n") << "headings";
    QTest::newRow("rests only") << QStringList{"-f", "xml", "{dir}/rests.tnf", "-"} << QByteArray()
                                << "holds no note";
    // The hollow sound font's RIFF header with no body should fail as a load error, exit 1.
    QTest::newRow("damaged sound font") << QStringList{"-f", "wav", "--soundfont", "{dir}/hollow.sf2",
                                                       "{dir}/melody.tnf", "-"}
                                        << QByteArray() << "cannot load the sound font";
}

void TestExportConsole::nothingReachesStandardOutputOnFailure()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    const Run run = runExport(withDir(arguments, m_dir->path()), input);
    // Exit code 1 marks a failed export, kept apart from the usage errors' 2.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Exactly one newline: the failure is reported as a single line.
    QCOMPARE(run.err.count(u'\n'), 1);
}

// Each file goes into the folder under its own name; a broken one fails
// alone, with its own message, and the exit code says that one failed.
void TestExportConsole::severalFilesIntoAFolder()
{
    const QString dir = m_dir->path();
    // Three melodies and the folder last; text.tnf is the broken one between two good ones, so
    // both neighbours must still be written.
    const Run run = runExport(withDir({"-f", "MIDI", "{dir}/melody.tnf", "{dir}/text.tnf", "{dir}/other.tnf",
                                       "{dir}/out"},
                                      dir));
    // Two of three succeed, yet the exit code is 1 because one file failed.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count(u'\n'), 1);
    QVERIFY2(run.err.contains(QStringLiteral("%1/text.tnf: not a Tunovo melody file").arg(dir)), qPrintable(run.err));
    // Each output takes its melody's base name with the extension of the format; text.tnf leaves
    // nothing behind.
    QCOMPARE(filesIn(dir + QStringLiteral("/out")), (QStringList{"melody.mid", "other.mid"}));
    QVERIFY(fixtures::readBytes(dir + QStringLiteral("/out/other.mid")).startsWith("MThd"));

    // One melody into a folder names its format too.
    const Run single = runExport(withDir({"-f", "wav", "{dir}/melody.tnf", "{dir}/out"}, dir));
    // A single melody into a folder also works when -f names the format, here giving
    // out/melody.wav.
    QVERIFY2(single.exitCode == 0, qPrintable(single.err));
    QVERIFY(fixtures::readBytes(dir + QStringLiteral("/out/melody.wav")).startsWith("RIFF"));
}

void TestExportConsole::usageErrorsWriteNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Turns each message into a QString row, so the table reads one call per case.
    const auto row = [](const char *name, QStringList arguments, const char *message) {
        QTest::newRow(name) << arguments << QString::fromUtf8(message);
    };
    row("folder without -f", {"{dir}/melody.tnf", "{dir}/out"}, "/out\" is a folder: name the format with -f");
    row("-f against the extension", {"-f", "wav", "{dir}/melody.tnf", "{dir}/x.mid"},
        "-f wav disagrees with the extension of");
    row("-f musicxml against .mid", {"-f", "musicxml", "{dir}/melody.tnf", "{dir}/x.mid"}, "disagrees");
    row("-f mxl", {"-f", "mxl", "{dir}/melody.tnf", "{dir}/x"}, "compressed MusicXML (mxl) is not written");
    row(".mxl output", {"{dir}/melody.tnf", "{dir}/x.mxl"}, "compressed MusicXML (mxl) is not written");
    row("- as output without -f", {"{dir}/melody.tnf", "-"}, "name the format with -f");
    row("several files, last no folder", {"{dir}/melody.tnf", "{dir}/other.tnf", "{dir}/x.mid"},
        "existing folder");
    row("- into a folder", {"-f", "midi", "-", "{dir}/out"}, "standard input has no name");
    row("empty output", {"{dir}/melody.tnf", ""}, "the output file name is empty");
    row("empty melody", {"-f", "midi", "", "{dir}/x.mid"}, "a melody file name is empty");
    row("--play with an empty name", {"--play", ""}, "--play takes");
}

// Every usage error exits with 2, prints its message, writes nothing on standard output and
// creates no file in either folder; m_melody is sent in case a row reads "-".
void TestExportConsole::usageErrorsWriteNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // Listings of both folders before the run, compared after it to show that not even a partial
    // file was left.
    const QStringList before = filesIn(m_dir->path()) + filesIn(m_dir->filePath("out"));
    const Run run = runExport(withDir(arguments, m_dir->path()), m_melody);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(filesIn(m_dir->path()) + filesIn(m_dir->filePath("out")), before);
}

// Qt's own options (a script debugger) mean nothing to this program.
void TestExportConsole::helpListsOnlyWhatApplies()
{
    // Each spelling of help exits with 0, prints the usage on standard output, mentions --verbose
    // and never the "qml" options.
    for (const char *asked : {"--help", "--help-all", "-h"}) {
        const Run run = runExport({QLatin1String(asked)});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("--verbose"));
        QVERIFY2(!run.out.contains("qml"), run.out.constData());
    }
}

void TestExportConsole::usageErrorPointsToTheHelp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Each row's message must come back word for word inside the two-line error.
    QTest::newRow("unknown option") << QStringList{"--loud", "{dir}/melody.tnf", "{dir}/a.mid"}
                                    << "Unknown option 'loud'.";
    QTest::newRow("no output") << QStringList{"{dir}/melody.tnf"} << "a melody file and an output file are needed";
    QTest::newRow("--clef in capitals") << QStringList{"--clef", "Tenor", "{dir}/melody.tnf", "{dir}/a.musicxml"}
                                        << "--clef takes treble, bass, alto, tenor or treble-8";
}

// The message, and where the usage is: the whole usage would scroll the
// message out of sight.
void TestExportConsole::usageErrorPointsToTheHelp()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // No input is sent, so the program gets end of input at once.
    const Run run = runExport(withDir(arguments, m_dir->path()));
    QCOMPARE(run.exitCode, 2);
    // The whole of standard error is compared: the prefixed message and one line pointing to
    // --help, nothing more.
    QCOMPARE(run.err, QStringLiteral("tunovo-export: %1\nTry 'tunovo-export --help'.\n").arg(message));
    QCOMPARE(run.out, QByteArray());
}

void TestExportConsole::soundLibraryMessagesOnlyWhenVerbose()
{
    const QStringList arguments = withDir({"-f", "wav", "--soundfont", "{dir}/hollow.sf2", "{dir}/melody.tnf",
                                           "{dir}/a.wav"},
                                          m_dir->path());
    // Without --verbose the sound library's own complaints are held back, leaving one prefixed
    // line.
    const Run quiet = runExport(arguments);
    QCOMPARE(quiet.exitCode, 1);
    QCOMPARE(quiet.err.count(u'\n'), 1);
    QVERIFY2(quiet.err.startsWith(QStringLiteral("tunovo-export: ")), qPrintable(quiet.err));

    const Run verbose = runExport(QStringList{"--verbose"} + arguments);
    QCOMPARE(verbose.exitCode, 1);
    // With --verbose the library's messages appear, marked with its "fluidsynth: " prefix.
    QVERIFY2(verbose.err.contains(QStringLiteral("fluidsynth: ")), qPrintable(verbose.err));
    // The failed load must not leave a partial a.wav behind.
    QVERIFY(!QFileInfo::exists(m_dir->filePath("a.wav")));
}

// Playing into ALSA's null device, so that no sound device is needed: the
// signal ends the program itself, as a shell loop around it expects.
void TestExportConsole::ctrlCDuringPlayEndsBySignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
}

void TestExportConsole::ctrlCDuringPlayEndsBySignal()
{
    QFETCH(int, signal);
    // Sixteen measures of four quarters at tempo 20 are 64 beats, 3.2 minutes, far beyond the
    // two-second wait.
    QVERIFY(fixtures::writeBytes(m_dir->filePath("long.tnf"),
                                 melodyFile("4/4", "Major", "C", QStringList(16, QStringLiteral("C\t4")))));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ALSA_CONFIG_PATH"), fixtures::dataPath(QStringLiteral("alsa_null.conf")));
    // A server address inside the temporary folder that nothing listens on, so no sound server is
    // reached and the ALSA setting is used.
    environment.insert(QStringLiteral("PULSE_SERVER"), m_dir->filePath("no-sound-server"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TUNOVO_EXPORT_PROGRAM),
                  {"--play", "--tempo", "20", m_dir->filePath("long.tnf")});
    QVERIFY(process.waitForStarted());
    // The melody lasts over three minutes: still playing after two seconds.
    QVERIFY(!process.waitForFinished(2000));
    ::kill(pid_t(process.processId()), signal);
    // After the signal, the program must end within five seconds.
    QVERIFY(process.waitForFinished(5000));
    // CrashExit means the process ended by the signal rather than by calling exit, which is what a
    // shell loop checks for.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    // Before ending, it prints this one line and nothing else.
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()), QStringLiteral("tunovo-export: interrupted\n"));
}

// The limit of `ulimit -f`, with the signal it raises at its default action,
// as a shell sets it.
void TestExportConsole::fileSizeLimitFailsWithoutAFile()
{
    QProcess process;
    // Runs in the child before the program starts, so only the program gets the signal setting and
    // the limit.
    process.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Lowers only the soft limit to 64 KiB and keeps the hard limit read just before; the WAV
        // export is expected to exceed it.
        limit.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    // No -f: the format follows from the ".wav" extension.
    process.start(QStringLiteral(TUNOVO_EXPORT_PROGRAM), {m_dir->filePath("melody.tnf"), m_dir->filePath("a.wav")});
    QVERIFY(process.waitForFinished(60000));
    // Despite SIGXFSZ at its default action, the run must end normally with exit code 1 and the
    // system's "File too large" text on one line.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(err.count(u'\n'), 1);
    QVERIFY2(err.contains(QStringLiteral("File too large")), qPrintable(err));
    QCOMPARE(filesIn(m_dir->path()).filter(QStringLiteral("a.wav")), QStringList());
    // Still only the six entries init() made: no output and no temporary file remain.
    QCOMPARE(filesIn(m_dir->path()).size(), 6);
}

// Runs the tests without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestExportConsole)
#include "test_export_console.moc"
