// SPDX-License-Identifier: GPL-3.0-or-later
// What tunovo-export does with outputs and inputs that are not plain files,
// with names Qt cannot hold, with melodies too long and texts that a
// terminal would obey.
#include "export/model/melody_source.h"
#include "export/model/shown_text.h"
#include "support/device_nodes.h"
#include "support/export_cases.h"
#include "support/export_process.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace exportcases;

namespace {

struct RawRun {
    int exitCode = -1;
    QByteArray err;
};

// Runs the program with arguments as bytes: QProcess would pass them through
// QString and so could not give a name that is not UTF-8.
RawRun runRaw(const QList<QByteArray> &arguments)
{
    QList<QByteArray> all{QByteArray(TUNOVO_EXPORT_PROGRAM)};
    all += arguments;
    std::vector<char *> argv;
    for (QByteArray &argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int err[2];
    if (::pipe(err) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        ::close(err[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    RawRun run;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(err[0], buffer, sizeof buffer)) > 0)
        run.err.append(buffer, got);
    ::close(err[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// Whether the RIFF header counts the bytes after it, and the chunks inside
// fill them exactly, the last one being the samples.
bool isWholeRiffFile(const QByteArray &bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF")
        || qFromLittleEndian<quint32>(bytes.constData() + 4) != quint32(bytes.size() - 8))
        return false;
    QByteArray last;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        last = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        at += 8 + size + (size % 2);
    }
    return at == bytes.size() && last == "data";
}

QByteArray manyNotes(qsizetype count, const QString &entry = QStringLiteral("C\t1"))
{
    return melodyFile("4/4", "Major", "C", QStringList(count, entry));
}

}  // namespace

class TestExportOutputs : public QObject {
    Q_OBJECT

private slots:
    void init();

    void devicesAreWrittenNotReplaced_data();
    void devicesAreWrittenNotReplaced();
    void aPipeReceivesTheStream_data();
    void aPipeReceivesTheStream();
    void namesQtCannotHoldAreRefused_data();
    void namesQtCannotHoldAreRefused();
    void soundFontThatIsNoFile_data();
    void soundFontThatIsNoFile();
    void aPipeAsMelodyIsRefusedAtOnce();
    void noteLimit_data();
    void noteLimit();
    void fileTextsReachTheTerminalEscaped();
    void settingsAreQuotedEscapedAndCut_data();
    void settingsAreQuotedEscapedAndCut();
    void runningOutOfMemoryFailsCleanly();

private:
    QString path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestExportOutputs::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(fixtures::writeBytes(path("melody.tnf"), melodyFile("4/4", "Major", "C", quarters({"C", "D", "E"}))));
}

void TestExportOutputs::devicesAreWrittenNotReplaced_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<bool>("throughALink");
    QTest::addColumn<QString>("format");
    for (const char *format : {"midi", "musicxml", "wav", "flac"}) {
        QTest::addRow("null device, %s", format) << false << false << format;
        QTest::addRow("full device, %s", format) << true << false << format;
    }
    QTest::newRow("link to a null device") << false << true << "midi";
    QTest::newRow("link to a full device") << true << true << "wav";
}

// A null device takes the output and stays a device; a full one fails the
// export with the system's reason, once, and stays a device too.
void TestExportOutputs::devicesAreWrittenNotReplaced()
{
    QFETCH(bool, full);
    QFETCH(bool, throughALink);
    QFETCH(QString, format);
    const devicenodes::Device device = full ? devicenodes::kFull : devicenodes::kNull;
    QVERIFY2(devicenodes::make(path("device"), device), "making a device takes root");
    QString output = path("device");
    if (throughALink) {
        QVERIFY(QFile::link(output, path("link")));
        output = path("link");
    }
    const QStringList before = entriesOf(m_dir->path());
    const exportprocess::Run run = exportprocess::run({"-f", format, path("melody.tnf"), output});
    if (full) {
        QCOMPARE(run.exitCode, 1);
        // One message: no words of Qt's, FluidSynth's or libsndfile's own.
        QVERIFY2(run.err.startsWith(QStringLiteral("tunovo-export: %1: ").arg(output)), qPrintable(run.err));
        QVERIFY2(run.err.endsWith(QStringLiteral(": No space left on device\n")), qPrintable(run.err));
        QCOMPARE(run.err.count(u'\n'), 1);
    } else {
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
    }
    QVERIFY(devicenodes::is(path("device"), device));
    QCOMPARE(entriesOf(m_dir->path()), before);
}

void TestExportOutputs::aPipeReceivesTheStream_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("MIDI") << "mid";
    QTest::newRow("WAV") << "wav";
    QTest::newRow("FLAC") << "flac";
}

// A reader of the pipe gets what a file of that name would hold; audio is
// completed first, so that its header counts what follows.
void TestExportOutputs::aPipeReceivesTheStream()
{
    QFETCH(QString, format);
    const QStringList font{"--soundfont", TUNOVO_TEST_DATA "/tones.sf2"};
    QVERIFY(exportprocess::run(font + QStringList{path("melody.tnf"), path("plain.") + format}).exitCode == 0);
    const QByteArray expected = fixtures::readBytes(path("plain.") + format);
    QVERIFY(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600) == 0);

    QByteArray received;
    std::thread reader([&received, pipe = QFile::encodeName(path("pipe"))] {
        const int descriptor = ::open(pipe.constData(), O_RDONLY);
        char buffer[4096];
        ssize_t got = 0;
        while (descriptor >= 0 && (got = ::read(descriptor, buffer, sizeof buffer)) > 0)
            received.append(buffer, got);
        ::close(descriptor);
    });
    const exportprocess::Run run =
        exportprocess::run(font + QStringList{"-f", format, path("melody.tnf"), path("pipe")}, 20000);
    if (run.exitCode != 0) {
        // Let the reader go before failing.
        ::close(::open(QFile::encodeName(path("pipe")).constData(), O_WRONLY | O_NONBLOCK));
    }
    reader.join();
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    if (format == "wav")
        QVERIFY2(isWholeRiffFile(received), received.left(64).toHex().constData());
    QCOMPARE(received, expected);
    QVERIFY(devicenodes::isFifo(path("pipe")));
}

void TestExportOutputs::namesQtCannotHoldAreRefused_data()
{
    QTest::addColumn<QByteArray>("melody");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("melody") << QByteArray("in\xff.tnf") << QByteArray("out.mid");
    QTest::newRow("output") << QByteArray("melody.tnf") << QByteArray("out\xff.mid");
    QTest::newRow("output, cut UTF-8") << QByteArray("melody.tnf") << QByteArray("out\xc3.mid");
}

// Qt would read such a name as another: the melody as missing, the output
// as a file of another name.
void TestExportOutputs::namesQtCannotHoldAreRefused()
{
    QFETCH(QByteArray, melody);
    QFETCH(QByteArray, output);
    const QByteArray folder = QFile::encodeName(m_dir->path()) + '/';
    QVERIFY(::link((folder + "melody.tnf").constData(), (folder + "in\xff.tnf").constData()) == 0);
    const QStringList before = entriesOf(m_dir->path());
    const RawRun run = runRaw({folder + melody, folder + output});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("is not valid UTF-8"), run.err.constData());
    QVERIFY2(run.err.contains("\\xff") || run.err.contains("\\xc3"), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(entriesOf(m_dir->path()), before);
}

void TestExportOutputs::soundFontThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("device") << "device" << "a device, not a sound font";
    QTest::newRow("FIFO") << "fifo" << "a FIFO (named pipe), not a sound font";
    QTest::newRow("folder") << "folder" << "a folder, not a sound font";
}

void TestExportOutputs::soundFontThatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString font = path("font.sf2");
    if (kind == "device")
        QVERIFY(devicenodes::make(font, devicenodes::kNull));
    else if (kind == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(font).constData(), 0600) == 0);
    else
        QVERIFY(QDir(m_dir->path()).mkdir("font.sf2"));
    const QStringList before = entriesOf(m_dir->path());
    const exportprocess::Run run =
        exportprocess::run({"--soundfont", font, path("melody.tnf"), path("out.wav")}, 20000);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringLiteral("tunovo-export: %1: %2\n").arg(font, message));
    QCOMPARE(entriesOf(m_dir->path()), before);
}

// Read without waiting for a writer, which would never come.
void TestExportOutputs::aPipeAsMelodyIsRefusedAtOnce()
{
    QVERIFY(::mkfifo(QFile::encodeName(path("pipe.tnf")).constData(), 0600) == 0);
    const exportprocess::Run run = exportprocess::run({path("pipe.tnf"), path("out.mid")}, 10000);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringLiteral("tunovo-export: %1: cannot read the file: not a regular file\n")
                          .arg(path("pipe.tnf")));
}

void TestExportOutputs::noteLimit_data()
{
    QTest::addColumn<QByteArray>("melody");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString tooMany = QStringLiteral("the melody holds 100001 notes, more than the 100000 that can be exported");
    QTest::newRow("100000 notes, MIDI") << manyNotes(kMaxNotes) << "midi" << 0 << QString();
    QTest::newRow("100001 notes, MIDI") << manyNotes(kMaxNotes + 1) << "midi" << 1 << tooMany;
    QTest::newRow("100001 notes, MusicXML") << manyNotes(kMaxNotes + 1) << "musicxml" << 1 << tooMany;
    QTest::newRow("100001 notes, WAV") << manyNotes(kMaxNotes + 1) << "wav" << 1 << tooMany;
    // The longest entry the program writes.
    QTest::newRow("100001 notes \"^G#/Ab\" TAB \"4\"") << manyNotes(kMaxNotes + 1, QStringLiteral("^G#/Ab\t4"))
                                                   << "midi" << 1 << tooMany;
    // Rests are counted as notes; lines that are no entry are not.
    QByteArray withRest = manyNotes(kMaxNotes);
    withRest.replace("\r\nend\r\n", "\r\nx\t1\r\nend\r\n");
    QTest::newRow("100000 notes and a rest") << withRest << "midi" << 1 << tooMany;
    QByteArray withJunk = manyNotes(kMaxNotes);
    withJunk.replace("\r\nend\r\n", "\r\nC\t3\r\n\r\nend\r\nC\t1\r\n");
    QTest::newRow("100000 notes, junk, a note after \"end\"") << withJunk << "midi" << 0 << QString();
    // Few notes, but more lines than Open takes: each would cost a text.
    QByteArray manyLines = manyNotes(4);
    manyLines.replace("\r\nend\r\n", QByteArray("\r\n").repeated(2'000'000) + "end\r\n");
    QTest::newRow("4 notes and 2,000,000 empty lines") << manyLines << "midi" << 1
        << "the file has 2000037 lines, more than the 1001000 a melody file can have";
}

void TestExportOutputs::noteLimit()
{
    QFETCH(QByteArray, melody);
    QFETCH(QString, format);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QVERIFY(fixtures::writeBytes(path("long.tnf"), melody));
    const exportprocess::Run run = exportprocess::run({"-f", format, path("long.tnf"), path("out")});
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(QFileInfo::exists(path("out")), exitCode == 0);
    if (exitCode != 0)
        QCOMPARE(run.err, QStringLiteral("tunovo-export: %1: %2\n").arg(path("long.tnf"), message));
}

// Escape sequences that would set the title, clear the screen or write the
// clipboard, and lines of 1 MB, near the longest a melody file can have:
// every warning is printable and short.
void TestExportOutputs::fileTextsReachTheTerminalEscaped()
{
    QByteArray junk;
    while (junk.size() < 1000 * 1000)
        junk += "\x1b]0;owned\x07\x1b[2J";
    const QByteArray file = melodyFile("\x1b]52;c;b3duZWQ=\x07", "\x1b[2J\x7f", QString::fromLatin1(junk),
                                       {"\x1b[31mC\t1", "C\t1\x1b[0m", QString::fromLatin1(junk) + "\t1",
                                        "C\t" + QString::fromLatin1(junk), "\x01\x02\x03", "D\t1"});
    QVERIFY(fixtures::writeBytes(path("escapes.tnf"), file));
    const exportprocess::Run run = exportprocess::run({path("escapes.tnf"), path("out.mid")});
    QCOMPARE(run.exitCode, 0);
    const QByteArray err = run.err.toUtf8();
    for (const char byte : err)
        QVERIFY2(uchar(byte) >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r',
                 qPrintable(QStringLiteral("byte 0x%1 printed").arg(uchar(byte), 2, 16, QLatin1Char('0'))));
    const QStringList warnings = run.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(warnings.size(), 8);  // time, mode, key, five lines
    // The file's name, the line number, the reason and at most 60 characters
    // of the file's text.
    const qsizetype bound = QStringLiteral("tunovo-export: :999: line skipped: duration \"\" is not 1, 2 or 4").size()
        + path("escapes.tnf").size() + kShownLength;
    for (const QString &warning : warnings)
        QVERIFY2(warning.size() <= bound, qPrintable(warning.left(300)));
    QVERIFY2(run.err.contains(QStringLiteral("\\x1b]0;owned\\x07")), qPrintable(run.err.left(2000)));
    QVERIFY2(run.err.contains(QChar(0x2026)), qPrintable(run.err.left(2000)));
}

void TestExportOutputs::settingsAreQuotedEscapedAndCut_data()
{
    QTest::addColumn<QString>("mode");   // as the record holds it
    QTest::addColumn<QString>("shown");  // as the warning quotes it
    // Byte 0x90 of the file is the C1 control U+0090, which some terminals obey.
    QTest::newRow("C1 control") << QString::fromLatin1("Dor\x90" "ian") << "Dor\\x90ian";
    QTest::newRow("60 characters") << QString(60, u'M') << QString(60, u'M');
    QTest::newRow("61 characters") << QString(61, u'M') << QString(59, u'M') + QChar(0x2026);
}

void TestExportOutputs::settingsAreQuotedEscapedAndCut()
{
    QFETCH(QString, mode);
    QFETCH(QString, shown);
    QVERIFY(fixtures::writeBytes(path("mode.tnf"), melodyFile("4/4", mode, "C", quarters({"C"}))));
    const exportprocess::Run run = exportprocess::run({path("mode.tnf"), path("out.mid")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err,
             QStringLiteral("tunovo-export: %1: unknown mode \"%2\", Major used\n").arg(path("mode.tnf"), shown));
}

// A melody that needs more memory than the program may have: the export
// fails with its message, and the earlier output stays.
void TestExportOutputs::runningOutOfMemoryFailsCleanly()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer reserves more address space than the limit allows");
#endif
    QStringList lines(100000, QStringLiteral("C\t1"));
    lines += QStringList(900000, QString());
    QVERIFY(fixtures::writeBytes(path("long.tnf"), melodyFile("4/4", "Major", "C", lines)));
    QVERIFY(fixtures::writeBytes(path("out.mid"), "earlier"));
    const QStringList before = entriesOf(m_dir->path());
    QProcess process;
    process.setChildProcessModifier([] {
        const rlimit limit{100 * 1024 * 1024, 100 * 1024 * 1024};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    process.start(QStringLiteral(TUNOVO_EXPORT_PROGRAM), {path("long.tnf"), path("out.mid")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()), QStringLiteral("tunovo-export: not enough memory\n"));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(fixtures::readBytes(path("out.mid")), QByteArray("earlier"));
    QCOMPARE(entriesOf(m_dir->path()), before);
}

QTEST_GUILESS_MAIN(TestExportOutputs)
#include "test_export_outputs.moc"
