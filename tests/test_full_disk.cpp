// Writes that run out of room: on a full disk, past a file-size limit. The
// file that was there before must stay as it was, byte for byte.
#include "core/main_state.h"
#include "files/melody_file.h"
#include "files/report.h"
#include "files/text_file.h"
#include "support/fake_platform.h"
#include "support/file_size_limit.h"
#include "support/melody_fixtures.h"
#include "ui/qt_platform.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>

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

    void limitKeepsEarlierFiles_data();
    void limitKeepsEarlierFiles();
    void fullDiskKeepsEarlierFiles();
    void sizeLimitDoesNotEndTheProgram();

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

void TestFullDisk::limitKeepsEarlierFiles_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Save") << "save";
    QTest::newRow("Save As of the same file") << "saveAs";
    QTest::newRow("the report of Print") << "print";
}

void TestFullDisk::limitKeepsEarlierFiles()
{
    QFETCH(QString, command);
    MainState state = exampleState();
    createScratchFile(state, m_dir->path());
    m_platform.saveAnswers = {path("a.tnf"), path("a.tnf")};
    saveAs(state, m_platform);
    QVERIFY(savestuff(state));
    const QByteArray melody = readBytes(path("a.tnf"));
    const QByteArray scratch = readBytes(path("tn.Dat"));
    QCOMPARE(melody.size(), 385);
    QCOMPARE(scratch.size(), 461);

    state.Text1.setText(kOtherListing);
    {
        FileSizeLimit limit(100);
        QVERIFY(limit.active());
        if (command == "save") {
            save(state, m_platform);
        } else if (command == "saveAs") {
            saveAs(state, m_platform);
        } else {
            state.saveStat = 0;
            print(state, m_platform);
        }
    }
    QCOMPARE(readBytes(path("a.tnf")), melody);
    QCOMPARE(readBytes(path("tn.Dat")), scratch);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList({"a.tnf", "tn.Dat"}));
    // Print goes on with the report it could not keep on disk.
    if (command == "print")
        QCOMPARE(m_platform.printLog.lines.last(), QString("D\t2"));
}

void TestFullDisk::fullDiskKeepsEarlierFiles()
{
    SmallDisk disk;
    if (!disk.mounted())
        QSKIP(qPrintable("cannot mount a small tmpfs here (" + disk.error() + ")"));

    MainState state = exampleState();
    createScratchFile(state, disk.path(QString()));
    m_platform.saveAnswers = {disk.path("a.tnf"), disk.path("a.tnf")};
    saveAs(state, m_platform);
    QVERIFY(savestuff(state));
    const QByteArray melody = readBytes(disk.path("a.tnf"));
    const QByteArray scratch = readBytes(disk.path("tn.Dat"));
    QCOMPARE(melody.size(), 385);
    QCOMPARE(scratch.size(), 461);

    QVERIFY(disk.fill());
    state.Text1.setText(kOtherListing);
    save(state, m_platform);
    QCOMPARE(readBytes(disk.path("a.tnf")), melody);
    saveAs(state, m_platform);
    QCOMPARE(readBytes(disk.path("a.tnf")), melody);
    state.saveStat = 0;
    print(state, m_platform);
    QCOMPARE(readBytes(disk.path("tn.Dat")), scratch);
    QCOMPARE(m_platform.printLog.lines.last(), QString("D\t2"));
    QCOMPARE(QDir(disk.path(QString())).entryList(QDir::Files),
             QStringList({"a.tnf", "filler", "tn.Dat"}));
}

// The default action of SIGXFSZ would end the program at the first write
// past the limit; the platform layer makes that write fail instead.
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
        QtPlatform platform;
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

QTEST_GUILESS_MAIN(TestFullDisk)
#include "test_full_disk.moc"
