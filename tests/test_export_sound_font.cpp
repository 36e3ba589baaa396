// SPDX-License-Identifier: GPL-3.0-or-later
// The sound font is opened once and FluidSynth reads all of it, samples
// included, through that open file; samples that cannot be loaded fail the
// export instead of leaving a silent file.
#include "export/job/export_job.h"
#include "export/writers/audio.h"
#include "export/model/melody_source.h"
#include "support/export_cases.h"
#include "testsupport/big_sound_font.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace exportcases;

namespace {

// A sine sample that sounds on every key with program 1 (see
// make_tones_sf2.py).
const QString kTonesFont = QStringLiteral(TUNOVO_TEST_DATA "/tones.sf2");

QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace

class TestExportSoundFont : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void samplesThatCannotBeLoadedFailTheExport_data();
    void samplesThatCannotBeLoadedFailTheExport();
    void aSoundFontReplacedAfterLoading_data();
    void aSoundFontReplacedAfterLoading();
    void aSoundFontReplacedDuringExports();

private:
    QTemporaryDir m_dir;
    QString m_melody;
};

void TestExportSoundFont::initTestCase()
{
    m_melody = m_dir.filePath(QStringLiteral("four.tnf"));
    QVERIFY(fixtures::writeBytes(m_melody, melodyFile("4/4", "Major", "C", quarters({"C", "E", "G", "^C"}))));
}

void TestExportSoundFont::samplesThatCannotBeLoadedFailTheExport_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("WAV") << "big.wav";
    QTest::newRow("FLAC to standard output") << "-";
}

// A font whose one sample takes 400 MB, more than the program may have: the
// instrument cannot sound, and that is a failure, not a silent file.
void TestExportSoundFont::samplesThatCannotBeLoadedFailTheExport()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer reserves more address space than the limit allows");
#endif
    QFETCH(QString, output);
    QTemporaryDir dir;
    const QString font = dir.filePath(QStringLiteral("big.sf2"));
    QVERIFY(bigsoundfont::write(font, 400u * 1000 * 1000));
    const QStringList before = entriesOf(dir.path());
    QProcess process;
    process.setChildProcessModifier([] {
        const rlimit limit{256 * 1024 * 1024, 256 * 1024 * 1024};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    const QString path = output == QLatin1String("-") ? output : dir.filePath(output);
    process.start(QStringLiteral(TUNOVO_EXPORT_PROGRAM), {"-f", output == QLatin1String("-") ? "flac" : "wav",
                                                          "--soundfont", font, m_melody, path});
    QVERIFY(process.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(err.contains(font + QStringLiteral(": cannot load the instrument's samples: ")), qPrintable(err));
    QVERIFY2(!err.contains(QLatin1String("silent")), qPrintable(err));
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(entriesOf(dir.path()), before);
}

void TestExportSoundFont::aSoundFontReplacedAfterLoading_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("replaced by name") << false;
    QTest::newRow("rewritten in place") << true;
}

// The samples come from the font that was loaded, not from whatever file
// has its name by the time they are needed. A font written over while in
// use no longer fits what was read of it: the rendering fails.
void TestExportSoundFont::aSoundFontReplacedAfterLoading()
{
    QFETCH(bool, inPlace);
    QTemporaryDir dir;
    const QString font = dir.filePath(QStringLiteral("font.sf2"));
    const QString damaged = dir.filePath(QStringLiteral("damaged.sf2"));
    QVERIFY(QFile::copy(kTonesFont, font));
    // Written long ago, so that writing it now is seen however coarse the
    // file system's clock.
    const timespec times[2] = {{0, UTIME_OMIT}, {946684800, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(font).constData(), times, 0) == 0);
    const QByteArray whole = fixtures::readBytes(font);
    QVERIFY(fixtures::writeBytes(damaged, whole.left(whole.size() / 2)));
    QString error;
    const std::unique_ptr<audio::Synthesizer> synthesizer = audio::Synthesizer::create(font, &error);
    QVERIFY2(synthesizer, qPrintable(error));
    if (inPlace) {
        // Another font of the same size: its sample silent.
        const qsizetype samples = whole.indexOf("smpl") + 8;
        QFile file(font);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(samples));
        QVERIFY(file.write(QByteArray(1000, '\0')) == 1000);
    } else {
        QVERIFY(::rename(QFile::encodeName(damaged).constData(), QFile::encodeName(font).constData()) == 0);
    }

    MelodySource source;
    source.timeSignature = QStringLiteral("4/4");
    source.listing = QStringLiteral("Note\tDuration\r\nC\t1");
    QStringList warnings;
    const Score score = buildScore(source, &warnings);
    warnings.clear();
    QTemporaryFile file;
    QVERIFY(file.open());
    const bool rendered =
        synthesizer->render(score, Performance{}, file.handle(), audio::FileType::Wav, &warnings, &error);
    if (inPlace) {
        QVERIFY(!rendered);
        QVERIFY2(error.startsWith(font + QStringLiteral(": cannot load the instrument's samples")), qPrintable(error));
        return;
    }
    QVERIFY2(rendered, qPrintable(error));
    QCOMPARE(warnings, QStringList());  // the instrument was heard
    QVERIFY(fixtures::readBytes(file.fileName()).startsWith("RIFF"));
}

// Exports while a thread replaces the font by name, again and again,
// with a whole font and a damaged one: each export reads one of them
// throughout, and either succeeds or fails leaving no file.
void TestExportSoundFont::aSoundFontReplacedDuringExports()
{
    QTemporaryDir dir;
    const QString whole = dir.filePath(QStringLiteral("whole.sf2"));
    const QString damaged = dir.filePath(QStringLiteral("damaged.sf2"));
    const QString font = dir.filePath(QStringLiteral("font.sf2"));
    QVERIFY(bigsoundfont::write(whole, 64 * 1024));
    const QByteArray wholeBytes = fixtures::readBytes(whole);
    QVERIFY(fixtures::writeBytes(damaged, wholeBytes.left(wholeBytes.size() / 2)));
    QVERIFY(QFile::copy(whole, font));

    const QString outputs = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
    std::atomic<bool> done = false;
    std::thread replacer([&] {
        const QByteArray next = QFile::encodeName(dir.filePath(QStringLiteral("next.sf2")));
        const QByteArray target = QFile::encodeName(font);
        for (bool damage = true; !done; damage = !damage) {
            ::unlink(next.constData());
            ::link(QFile::encodeName(damage ? damaged : whole).constData(), next.constData());
            ::rename(next.constData(), target.constData());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const auto stop = qScopeGuard([&] {
        done = true;
        replacer.join();
    });
    int written = 0;
    int failed = 0;
    for (int round = 0; round < 150; ++round) {
        ExportRequest request;
        request.melodyPath = m_melody;
        request.outputPath = QDir(outputs).filePath(QStringLiteral("%1.wav").arg(round));
        request.format = ExportFormat::Wav;
        request.soundFont = font;
        const ExportOutcome outcome = runExport(request);
        if (outcome.error.isEmpty()) {
            ++written;
            QVERIFY(fixtures::readBytes(request.outputPath).startsWith("RIFF"));
        } else {
            ++failed;
            QVERIFY2(!QFileInfo::exists(request.outputPath), qPrintable(outcome.error));
        }
    }
    QCOMPARE(entriesOf(outputs).size(), written);
    qInfo("%d exports written, %d failed", written, failed);
}

QTEST_GUILESS_MAIN(TestExportSoundFont)
#include "test_export_sound_font.moc"
