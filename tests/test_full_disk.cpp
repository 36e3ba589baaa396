// SPDX-License-Identifier: GPL-3.0-or-later
// Writes that run out of room: on a full disk, past a file-size limit. The
// file that was there before must stay as it was, byte for byte.
#include "files/file_menu.h"
#include "files/print.h"
#include "files/report.h"
#include "record/text_file.h"
#include "state/main_state.h"
#include "support/export_cases.h"
#include "support/export_process.h"
#include "support/file_size_limit.h"
#include "testsupport/fake_platform.h"
#include "testsupport/melody_fixtures.h"
#include "testsupport/scratch_report.h"
#include "ui/process_settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace fixtures;

namespace {

// A melody different from the example, and short: Qt's save file keeps
// writes of this size in its buffer.
const QString kOtherListing = QStringLiteral("Note\tDuration\r\nD\t2");

// A small tmpfs mounted on a folder of its own for as long as this lives.
class SmallDisk {
public:
    SmallDisk()
    {
        if (::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", 0,
                    "size=64k")
            == 0)
            m_mounted = true;
        else
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path(const QString &name) const { return m_folder.filePath(name); }

    // Writes a file until the disk takes no more.
    bool fill() const
    {
        QFile filler(path(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size()) {
        }
        return true;
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_error;
};

}  // namespace

class TestFullDisk : public QObject {
    Q_OBJECT

private slots:
    void init();

    void runningOutOfRoomKeepsEarlierFiles_data();
    void runningOutOfRoomKeepsEarlierFiles();
    void sizeLimitDoesNotEndTheProgram();
    void exportOntoAFullDisk_data();
    void exportOntoAFullDisk();

private:
    std::unique_ptr<QTemporaryDir> m_dir;  // a fresh one for every test
    FakePlatform m_platform;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestFullDisk::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_platform = FakePlatform();
}

void TestFullDisk::runningOutOfRoomKeepsEarlierFiles_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("fullDisk");
    for (const bool fullDisk : {false, true}) {
        const char *how = fullDisk ? "on a full disk" : "past a size limit";
        QTest::addRow("Save %s", how) << "save" << fullDisk;
        QTest::addRow("Save As of the same file %s", how) << "saveAs" << fullDisk;
        QTest::addRow("the report of Print %s", how) << "print" << fullDisk;
    }
}

// The room runs out either through a file-size limit, which works anywhere,
// or on a real full disk, a small tmpfs that only root may mount.
void TestFullDisk::runningOutOfRoomKeepsEarlierFiles()
{
    QFETCH(QString, command);
    QFETCH(bool, fullDisk);
    std::optional<SmallDisk> disk;
    if (fullDisk) {
        disk.emplace();
        if (!disk->mounted())
            QSKIP(qPrintable("cannot mount a small tmpfs here (" + disk->error() + ")"));
    }
    const QDir folder(fullDisk ? disk->path(QString()) : m_dir->path());
    const auto file = [&folder](const char *name) { return folder.filePath(QLatin1String(name)); };

    MainState state = exampleState();
    createScratchFile(state, folder.path());
    m_platform.saveAnswers = {file("a.tnf"), file("a.tnf")};
    saveMelodyAs(state, m_platform);
    QVERIFY(writeReport(state));
    const QByteArray melody = readBytes(file("a.tnf"));
    const QByteArray scratch = readBytes(file("tn.Dat"));
    QCOMPARE(melody.size(), 385);
    QCOMPARE(scratch.size(), 461);

    state.melodyListing.setText(kOtherListing);
    {
        std::optional<FileSizeLimit> limit;
        if (fullDisk) {
            QVERIFY(disk->fill());
        } else {
            limit.emplace(100);
            QVERIFY(limit->active());
        }
        if (command == "save") {
            saveMelody(state, m_platform);
        } else if (command == "saveAs") {
            saveMelodyAs(state, m_platform);
        } else {
            state.printsMelodyFile = false;
            printReportOrMelody(state, m_platform);
        }
    }
    QCOMPARE(readBytes(file("a.tnf")), melody);
    QCOMPARE(readBytes(file("tn.Dat")), scratch);
    const QStringList expected = fullDisk ? QStringList({"a.tnf", "filler", "tn.Dat"})
                                          : QStringList({"a.tnf", "tn.Dat"});
    QCOMPARE(folder.entryList(QDir::Files), expected);
    // Print goes on with the report it could not keep on disk.
    if (command == "print")
        QCOMPARE(m_platform.printLog.lines.last(), QString("D\t2"));
}

// The default action of SIGXFSZ would end the program at the first write
// past the limit; the program sets it aside at start, and the write fails.
void TestFullDisk::sizeLimitDoesNotEndTheProgram()
{
    const QString target = path("big.tnf");
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        process_settings::ignoreFileSizeSignal();  // as the program starts
        const bool written = textfile::writeWholeFile(target, QByteArray(64 * 1024, 'x'));
        _exit(written ? 1 : 0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY2(!WIFSIGNALED(status), qPrintable(QString("ended by signal %1").arg(WTERMSIG(status))));
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);  // the write failed and said so
    QVERIFY(!QFileInfo::exists(target));
}

void TestFullDisk::exportOntoAFullDisk_data()
{
    QTest::addColumn<QString>("output");
    for (const char *output : {"out.mid", "out.musicxml", "out.wav", "out.flac"})
        QTest::newRow(output) << output;
}

// One message, the system's reason, and the earlier output as it was: no
// words of Qt's, FluidSynth's or libsndfile's own, no temporary file left.
void TestFullDisk::exportOntoAFullDisk()
{
    QFETCH(QString, output);
    SmallDisk disk;
    if (!disk.mounted())
        QSKIP(qPrintable("cannot mount a small tmpfs here (" + disk.error() + ")"));
    const QString melody = path("melody.tnf");
    QVERIFY(writeBytes(melody, exportcases::melodyFile("4/4", "Major", "C",
                                                       exportcases::quarters({"C", "E", "G", "^C"}))));
    QVERIFY(writeBytes(disk.path(output), "earlier"));
    QVERIFY(disk.fill());
    const exportprocess::Run run = exportprocess::run({melody, disk.path(output)});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("tunovo-export: %1: ").arg(disk.path(output))), qPrintable(run.err));
    QVERIFY2(run.err.endsWith(QStringLiteral(": No space left on device\n")), qPrintable(run.err));
    QCOMPARE(run.err.count(u'\n'), 1);
    QCOMPARE(readBytes(disk.path(output)), QByteArray("earlier"));
    QCOMPARE(QDir(disk.path(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"filler", output}));
}

QTEST_GUILESS_MAIN(TestFullDisk)
#include "test_full_disk.moc"
