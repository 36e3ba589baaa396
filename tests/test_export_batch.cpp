// SPDX-License-Identifier: GPL-3.0-or-later
// What tunovo-export may replace: a batch into a folder is checked whole
// before anything is written, an entry planted in the folder is replaced
// and never followed, and the melody being read is never the output.
#include "support/export_cases.h"
#include "support/export_process.h"
#include "support/planted_entry.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace exportcases;

namespace {

// Every entry below a folder with its bytes (a link as its target), so
// that any change, addition or removal shows.
QMap<QString, QByteArray> treeOf(const QString &dir)
{
    QMap<QString, QByteArray> tree;
    const QFileInfoList entries = QDir(dir).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.filePath();
        if (entry.isSymLink())
            tree.insert(name, "-> " + QFile::encodeName(entry.symLinkTarget()));
        else if (entry.isDir())
            tree.insert(treeOf(name));
        else
            tree.insert(name, fixtures::readBytes(name));
    }
    return tree;
}

bool isRegularFile(const QString &path)
{
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISREG(entry.st_mode);
}

}  // namespace

class TestExportBatch : public QObject {
    Q_OBJECT

private slots:
    void init();

    void batchThatWouldOverwriteIsRefused_data();
    void batchThatWouldOverwriteIsRefused();
    void entryPlantedInTheFolderIsReplaced_data();
    void entryPlantedInTheFolderIsReplaced();
    void standardInputIsNeverTheOutput_data();
    void standardInputIsNeverTheOutput();
    void closedStandardStreamSaysSo_data();
    void closedStandardStreamSaysSo();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestExportBatch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    for (const char *folder : {"a", "b", "o", "out"})
        QVERIFY(QDir(m_dir->path()).mkdir(QLatin1String(folder)));
    const auto melody = [](const char *note) { return melodyFile("4/4", "Major", "C", quarters({note})); };
    QVERIFY(fixtures::writeBytes(path("a/song.tnf"), melody("C")));
    QVERIFY(fixtures::writeBytes(path("a/one.tnf"), melody("D")));
    QVERIFY(fixtures::writeBytes(path("b/song.tnf"), melody("E")));
    // A melody file that is named like a MIDI file, beside one that would
    // be exported under that name.
    QVERIFY(fixtures::writeBytes(path("o/x.mid"), melody("F")));
    QVERIFY(fixtures::writeBytes(path("o/x.tnf"), melody("G")));
    QVERIFY(::link(QFile::encodeName(path("o/x.mid")).constData(), QFile::encodeName(path("a/x.tnf")).constData())
            == 0);
    QVERIFY(fixtures::writeBytes(path("a/.tnf"), melody("A")));
}

void TestExportBatch::batchThatWouldOverwriteIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const auto row = [](const char *name, const QStringList &arguments, const char *message) {
        QTest::newRow(name) << arguments << QString::fromUtf8(message);
    };
    row("two melodies of one name", {"a/song.tnf", "b/song.tnf", "out"},
        "\"{dir}/a/song.tnf\" and \"{dir}/b/song.tnf\" would both be exported as \"{dir}/out/song.mid\"");
    row("one melody named twice, after one that is fine", {"a/one.tnf", "a/song.tnf", "a/song.tnf", "out"},
        "\"{dir}/a/song.tnf\" and \"{dir}/a/song.tnf\" would both be exported as \"{dir}/out/song.mid\"");
    row("a melody file that would be its own output", {"o/x.mid", "o/x.tnf", "o"},
        "\"{dir}/o/x.mid\" would be exported as \"{dir}/o/x.mid\", replacing the melody file \"{dir}/o/x.mid\"");
    row("an output that is a later melody file by another path", {"o/x.tnf", "o/../o/x.mid", "o/"},
        "\"{dir}/o/x.tnf\" would be exported as \"{dir}/o/x.mid\", replacing the melody file \"{dir}/o/../o/x.mid\"");
    row("an output that is the melody file by another name", {"a/x.tnf", "o"},
        "\"{dir}/a/x.tnf\" would be exported as \"{dir}/o/x.mid\", replacing the melody file \"{dir}/a/x.tnf\"");
    row("an output named like a melody file that is still missing", {"a/song.tnf", "out/song.mid", "out"},
        "\"{dir}/a/song.tnf\" would be exported as \"{dir}/out/song.mid\", replacing the melody file \"{dir}/out/song.mid\"");
    row("a melody named by its extension alone", {"a/one.tnf", "a/.tnf", "out"},
        "\"{dir}/a/.tnf\" has no name before its extension to give its output in a folder");
}

// Nothing is written, and the exit code says that the command line is wrong.
void TestExportBatch::batchThatWouldOverwriteIsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    for (QString &argument : arguments)
        argument = path(argument);
    const QMap<QString, QByteArray> before = treeOf(m_dir->path());
    const exportprocess::Run run = exportprocess::run(QStringList{"-f", "mid"} + arguments);
    QCOMPARE(run.exitCode, 2);
    const QString expected = QStringLiteral("tunovo-export: ") + message.replace("{dir}", m_dir->path()) + '\n';
    QVERIFY2(run.err.startsWith(expected), qPrintable(run.err));
    QCOMPARE(treeOf(m_dir->path()), before);
}

void TestExportBatch::entryPlantedInTheFolderIsReplaced_data()
{
    QTest::addColumn<Planted>("planted");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("magic");
    for (const Planted planted : {Planted::LinkToFile, Planted::DanglingLink, Planted::Fifo}) {
        QTest::addRow("%s, MIDI", nameOf(planted)) << planted << "mid" << QByteArray("MThd");
        QTest::addRow("%s, WAV", nameOf(planted)) << planted << "wav" << QByteArray("RIFF");
    }
}

// Someone who may write in the folder puts an entry where a result will be:
// the result takes its place, the file a link points to stays as it was,
// and a link to a missing file creates none.
void TestExportBatch::entryPlantedInTheFolderIsReplaced()
{
    QFETCH(Planted, planted);
    QFETCH(QString, format);
    QFETCH(QByteArray, magic);
    QVERIFY(fixtures::writeBytes(path("b/victim"), "the user's own file"));
    const QString result = path("out/song.") + format;
    QVERIFY(plant(planted, result, path("b/victim"), path("b/missing")));
    const exportprocess::Run run = exportprocess::run(
        {"-f", format, "--soundfont", TUNOVO_TEST_DATA "/tones.sf2", path("a/one.tnf"), path("a/song.tnf"),
         path("out")},
        30000);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(isRegularFile(result));
    QVERIFY(fixtures::readBytes(result).startsWith(magic));
    QCOMPARE(fixtures::readBytes(path("b/victim")), QByteArray("the user's own file"));
    QVERIFY(!QFileInfo::exists(path("b/missing")));
    QCOMPARE(QDir(path("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{"one." + format, "song." + format}));
}

void TestExportBatch::standardInputIsNeverTheOutput_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("throughALink");
    QTest::newRow("MusicXML") << "xml" << false;
    QTest::newRow("WAV") << "wav" << false;
    QTest::newRow("MIDI, OUTPUT a link to the file") << "midi" << true;
}

// `tunovo-export -f xml - song.tnf < song.tnf` would replace the melody it
// reads.
void TestExportBatch::standardInputIsNeverTheOutput()
{
    QFETCH(QString, format);
    QFETCH(bool, throughALink);
    const QString melody = path("a/song.tnf");
    const QByteArray bytes = fixtures::readBytes(melody);
    QString output = melody;
    if (throughALink) {
        output = path("b/link");
        QVERIFY(QFile::link(melody, output));
    }
    const QMap<QString, QByteArray> before = treeOf(m_dir->path());
    QProcess process;
    process.setStandardInputFile(melody);
    process.start(QStringLiteral(TUNOVO_EXPORT_PROGRAM),
                  {"-f", format, "--soundfont", TUNOVO_TEST_DATA "/tones.sf2", "-", output});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()),
             QStringLiteral("tunovo-export: %1: the output would replace the melody file\n").arg(output));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(fixtures::readBytes(melody), bytes);
    QCOMPARE(treeOf(m_dir->path()), before);
}

void TestExportBatch::closedStandardStreamSaysSo_data()
{
    QTest::addColumn<int>("closed");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("standard input") << int(STDIN_FILENO) << QStringList{"-f", "midi", "-", "{dir}/out/song.mid"}
                                    << "standard input is closed";
    QTest::newRow("standard output, MIDI") << int(STDOUT_FILENO) << QStringList{"-f", "midi", "{dir}/a/song.tnf", "-"}
                                           << "standard output is closed";
    QTest::newRow("standard output, WAV") << int(STDOUT_FILENO) << QStringList{"-f", "wav", "{dir}/a/song.tnf", "-"}
                                          << "standard output is closed";
}

void TestExportBatch::closedStandardStreamSaysSo()
{
    QFETCH(int, closed);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    for (QString &argument : arguments)
        argument.replace("{dir}", m_dir->path());
    const QMap<QString, QByteArray> before = treeOf(m_dir->path());
    QProcess process;
    process.setChildProcessModifier([closed] { ::close(closed); });
    process.start(QStringLiteral(TUNOVO_EXPORT_PROGRAM),
                  QStringList{"--soundfont", TUNOVO_TEST_DATA "/tones.sf2"} + arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()),
             QStringLiteral("tunovo-export: %1\n").arg(message));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(treeOf(m_dir->path()), before);
}

QTEST_GUILESS_MAIN(TestExportBatch)
#include "test_export_batch.moc"
