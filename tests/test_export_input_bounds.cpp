// SPDX-License-Identifier: GPL-3.0-or-later
// What tunovo-export takes as a melody: every spelling the listing takes
// counts toward the note limit, and a file or standard input beyond Open's
// bounds in bytes or in the length of a line is refused while it is read,
// within 300 MiB of memory. The files are made here, just under and just
// over each bound; the huge ones are sparse.
#include "export/model/melody_source.h"
#include "record/melody_file_bounds.h"
#include "support/export_cases.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace exportcases;

namespace {

constexpr qint64 kHuge = qint64(256) * 1024 * 1024;
constexpr qint64 kMemoryLimit = qint64(300) * 1024 * 1024;

struct Run {
    int exitCode = -1;
    QString err;
};

// Copies a file into a pipe until it ends or the reader leaves.
void feed(const QString &path, int pipe)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        for (QByteArray chunk; !(chunk = file.read(1024 * 1024)).isEmpty();) {
            if (::write(pipe, chunk.constData(), size_t(chunk.size())) != chunk.size())
                break;
        }
    }
    ::close(pipe);
}

// Runs the program with at most kMemoryLimit of address space (the address
// sanitizer reserves more than that by itself) and, when input is given,
// that file's bytes streamed through a pipe as its standard input.
Run runLimited(const QStringList &arguments, const QString &input = {})
{
    int pipe[2] = {-1, -1};
    if (!input.isEmpty() && ::pipe2(pipe, O_CLOEXEC) != 0)
        return {};
    QProcess process;
    process.setChildProcessModifier([pipe] {
        if (pipe[0] >= 0)
            ::dup2(pipe[0], STDIN_FILENO);
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit limit{kMemoryLimit, kMemoryLimit};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
    });
    process.start(QStringLiteral(TUNOVO_EXPORT_PROGRAM), arguments);
    std::thread feeder;
    if (pipe[0] >= 0) {
        ::close(pipe[0]);
        feeder = std::thread(feed, input, pipe[1]);
    }
    Run run;
    if (!process.waitForFinished(60000))
        process.kill();
    process.waitForFinished();
    if (feeder.joinable())
        feeder.join();
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// A melody file of count entries, all the same.
QByteArray entries(const QString &entry, qsizetype count)
{
    return melodyFile("4/4", "Major", "C", QStringList(count, entry));
}

// A short melody followed by lines after its "end" that bring it to bytes
// bytes, each at most kMaxLineBytes long.
QByteArray melodyOfBytes(qint64 bytes)
{
    QByteArray file = entries(QStringLiteral("C\t1"), 4);
    constexpr qsizetype kLine = 1000;
    while (bytes - file.size() > kLine + 2)
        file += QByteArray(kLine, 'z') + "\r\n";
    return file + QByteArray(bytes - file.size() - 2, 'z') + "\r\n";
}

// A short melody followed by one line of length bytes after its "end".
QByteArray melodyWithLine(qsizetype length)
{
    return entries(QStringLiteral("C\t1"), 4) + QByteArray(length, 'z') + "\r\n";
}

// A sparse file of kHuge bytes: zeros, with a CR LF every lineEvery bytes
// (none when 0).
bool writeHuge(const QString &path, qint64 lineEvery)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(kHuge))
        return false;
    for (qint64 at = lineEvery; lineEvery > 0 && at < kHuge; at += lineEvery) {
        if (!file.seek(at) || file.write("\r\n") != 2)
            return false;
    }
    return true;
}

QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

}  // namespace

class TestExportInputBounds : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everySpellingCounts_data();
    void everySpellingCounts();
    void boundsAreKeptWhileReading_data();
    void boundsAreKeptWhileReading();

private:
    QString path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestExportInputBounds::initTestCase()
{
    // A program that leaves its standard input unread must not end the test.
    ::signal(SIGPIPE, SIG_IGN);
}

void TestExportInputBounds::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestExportInputBounds::everySpellingCounts_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<qsizetype>("count");
    // As the program writes them, as a user types them, and the longest.
    for (const char *entry : {"C\t1", "c\t1", "Bb\t1", "f#\t1", "^c\t1", "C#/Db\t1", "^G#/Ab\t4"}) {
        const QString shown = QString::fromLatin1(entry).replace(u'\t', QStringLiteral("<TAB>"));
        QTest::addRow("%s, 100,000", qPrintable(shown)) << QString::fromLatin1(entry) << qsizetype(100'000);
        QTest::addRow("%s, 100,001", qPrintable(shown)) << QString::fromLatin1(entry) << qsizetype(100'001);
    }
}

// Over the limit, the melody is refused before any score is built: the
// count's message, and nothing written.
void TestExportInputBounds::everySpellingCounts()
{
    QFETCH(QString, entry);
    QFETCH(qsizetype, count);
    QVERIFY(fixtures::writeBytes(path("long.tnf"), entries(entry, count)));
    const Run run = runLimited({"-f", "midi", path("long.tnf"), path("out.mid")});
    if (count <= kMaxNotes) {
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(QFileInfo(path("out.mid")).size() > 0);
        return;
    }
    QCOMPARE(run.err, QStringLiteral("tunovo-export: %1: the melody holds 100001 notes, more than the 100000 "
                                     "that can be exported\n").arg(path("long.tnf")));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(entriesOf(m_dir->path()), QStringList{"long.tnf"});
}

void TestExportInputBounds::boundsAreKeptWhileReading_data()
{
    QTest::addColumn<bool>("onStandardInput");
    QTest::addColumn<QByteArray>("file");      // empty: a huge sparse one
    QTest::addColumn<qint64>("lineEvery");     // for a huge one
    QTest::addColumn<QString>("refusal");      // empty: exported

    using namespace openbounds;
    const QString bytes = QStringLiteral("more than the 13631488 bytes a melody file can have");
    const QString line = QStringLiteral("a line longer than the 1048576 bytes a line of a melody file can have");
    for (const bool input : {false, true}) {
        const char *from = input ? "standard input" : "file";
        QTest::addRow("%s, bytes at the bound", from) << input << melodyOfBytes(kMaxFileBytes) << 0LL << QString();
        QTest::addRow("%s, bytes one over", from) << input << melodyOfBytes(kMaxFileBytes + 1) << 0LL << bytes;
        QTest::addRow("%s, 256 MiB of short lines", from) << input << QByteArray() << 512LL * 1024 << bytes;
        QTest::addRow("%s, a line at the bound", from) << input << melodyWithLine(kMaxLineBytes) << 0LL << QString();
        QTest::addRow("%s, a line one over", from) << input << melodyWithLine(kMaxLineBytes + 1) << 0LL << line;
        QTest::addRow("%s, one line of 256 MiB", from) << input << QByteArray() << 0LL << line;
    }
}

void TestExportInputBounds::boundsAreKeptWhileReading()
{
    QFETCH(bool, onStandardInput);
    QFETCH(QByteArray, file);
    QFETCH(qint64, lineEvery);
    QFETCH(QString, refusal);
    const QString melody = path("melody.tnf");
    QVERIFY(file.isEmpty() ? writeHuge(melody, lineEvery) : fixtures::writeBytes(melody, file));

    const Run run = onStandardInput ? runLimited({"-", path("out.mid")}, melody)
                                    : runLimited({melody, path("out.mid")});
    if (refusal.isEmpty()) {
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(QFileInfo(path("out.mid")).size() > 0);
        return;
    }
    const QString name = onStandardInput ? QStringLiteral("standard input") : melody;
    QCOMPARE(run.err, QStringLiteral("tunovo-export: %1: %2\n").arg(name, refusal));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(entriesOf(m_dir->path()), QStringList{"melody.tnf"});
}

QTEST_GUILESS_MAIN(TestExportInputBounds)
#include "test_export_input_bounds.moc"
