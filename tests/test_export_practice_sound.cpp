// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/job/play_progress.h"
#include "export/model/melody_source.h"
#include "support/export_process.h"
#include "support/musicxml_parts.h"
#include "support/practice_files.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace exportcases;
using namespace practicefiles;

namespace {

// A sine sound font: every note starts and stops where it is played; its
// program 44 is silent from middle C up (see make_tones_sf2.py).
const QString kTonesFont = QStringLiteral(TUNOVO_TEST_DATA "/tones.sf2");
constexpr int kRate = 44100;

// The 16-bit samples of a WAV file's left channel.
QList<int> leftSamples(const QByteArray &bytes)
{
    QList<int> samples;
    for (qsizetype pos = 12; pos + 8 <= bytes.size();) {
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
        if (bytes.mid(pos, 4) == "data") {
            for (qsizetype i = pos + 8; i + 3 < pos + 8 + qsizetype(size) && i + 3 < bytes.size(); i += 4)
                samples.append(qFromLittleEndian<qint16>(bytes.constData() + i));
            return samples;
        }
        pos += 8 + size + (size & 1);
    }
    return samples;
}

// Frames where a sound starts after a tenth of a second of near silence.
QList<qsizetype> soundStarts(const QList<int> &samples)
{
    QList<qsizetype> starts;
    qsizetype quiet = kRate / 10;
    for (qsizetype frame = 0; frame < samples.size(); ++frame) {
        if (qAbs(samples[frame]) <= 1000) {
            ++quiet;
            continue;
        }
        if (quiet >= kRate / 10)
            starts.append(frame);
        quiet = 0;
    }
    return starts;
}

// The loudest difference between two renderings, frame by frame; a length
// that differs counts as full scale.
int loudestDifference(const QList<int> &a, const QList<int> &b)
{
    if (a.size() != b.size())
        return 32768;
    int loudest = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        loudest = qMax(loudest, qAbs(a[i] - b[i]));
    return loudest;
}

}  // namespace

class TestExportPracticeSound : public QObject {
    Q_OBJECT

private slots:
    void init();
    void speedUpShortensTheSecondTimeInAudio();
    void repeatLengthensTheAudioByTheLoop_data();
    void repeatLengthensTheAudioByTheLoop();
    void minusOneLeavesTheMelodyOut();
    void progressNamesTheTimeRound_data();
    void progressNamesTheTimeRound();
    void playingShowsProgressOnATerminalOnly();

private:
    QString write(const QByteArray &melodyBytes);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestExportPracticeSound::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

QString TestExportPracticeSound::write(const QByteArray &melodyBytes)
{
    const QString path = m_dir->filePath(QStringLiteral("loop.tnf"));
    fixtures::writeBytes(path, melodyBytes);
    return path;
}

// A quarter note and three quarters' rest at 100, 110 and 120 a minute: the
// second time round starts after 2.4 s, the third 60 / 110 * 4 = 2.1818 s
// later; each within a block of the synthesizer (1.5 ms).
void TestExportPracticeSound::speedUpShortensTheSecondTimeInAudio()
{
    const QString path = write(melody("4/4", {"C\t1", "x\t2", "x\t1"}));
    const QString wav = m_dir->filePath(QStringLiteral("faster.wav"));
    const exportprocess::Run run = exportprocess::run(
        {"--soundfont", kTonesFont, "--tempo", "100", "--speed-up", "10", "--repeat", "3", path, wav});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QList<qsizetype> starts = soundStarts(leftSamples(fixtures::readBytes(wav)));
    QCOMPARE(starts.size(), 3);
    const double first = double(starts[1] - starts[0]) / kRate;
    const double second = double(starts[2] - starts[1]) / kRate;
    QVERIFY2(qAbs(first - 2.4) < 0.0015, qPrintable(QString::number(first)));
    QVERIFY2(qAbs(second - 2.181818) < 0.0015, qPrintable(QString::number(second)));
}

// Twice round lasts one loop more than once, tail and all: 2 s for a 4/4
// measure at 120, 1.6 s at 150; the tail's end is found chunk by chunk.
void TestExportPracticeSound::repeatLengthensTheAudioByTheLoop_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("loopFrames");
    QTest::newRow("the melody at 120") << QStringList{} << 2 * kRate;
    QTest::newRow("chords, bass and count-in at 150")
        << QStringList{"--tempo", "150", "--chords", "--bass", "--count-in", "--click"} << 8 * kRate / 5;
}

void TestExportPracticeSound::repeatLengthensTheAudioByTheLoop()
{
    QFETCH(QStringList, options);
    QFETCH(int, loopFrames);
    const QString path = write(melody("4/4", quarters({"C", "E", "G", "^C"})));
    QList<qsizetype> frames;
    for (const char *times : {"1", "2"}) {
        const QString wav = m_dir->filePath(QStringLiteral("loop%1.wav").arg(QLatin1String(times)));
        const exportprocess::Run run =
            exportprocess::run(options + QStringList{"--soundfont", kTonesFont, "--repeat", times, path, wav});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        frames.append(leftSamples(fixtures::readBytes(wav)).size());
    }
    QVERIFY2(qAbs(frames[1] - frames[0] - loopFrames) <= 4096,
             qPrintable(QStringLiteral("%1 then %2 frames").arg(frames[0]).arg(frames[1])));
}

// The melody's track stays, named and empty; the accompaniment plays as
// without it. The audio is the accompaniment alone: the same as with a
// melody instrument that the test font leaves silent at these pitches. The
// score keeps the melody.
void TestExportPracticeSound::minusOneLeavesTheMelodyOut()
{
    const QString path = write(melody("4/4", quarters({"C", "E", "G", "^C"})));
    const QStringList beside = {"--chords", "--bass", "--repeat", "2", "--soundfont", kTonesFont};
    const QString midiPath = m_dir->filePath(QStringLiteral("minus.mid"));
    QCOMPARE(exportprocess::run(beside + QStringList{"--minus-one", path, midiPath}).exitCode, 0);
    const QJsonObject midi = readMidi(midiPath);
    QCOMPARE(midi["tracks"].toInt(), 4);
    QCOMPARE(midi["name"].toString(), QStringLiteral("loop"));
    QCOMPARE(melodyNotes(midi).size(), 0);
    // C at each half of the measure, each time round.
    QCOMPARE(part(midi, QStringLiteral("Bass"))["notes"].toArray().size(), 4);

    QList<QList<int>> rendered;
    for (const QStringList &melodyOptions :
         {QStringList{"--minus-one"}, QStringList{"--instrument", "44"}, QStringList{}}) {
        const QString wav = m_dir->filePath(QStringLiteral("rendered.wav"));
        const exportprocess::Run run = exportprocess::run(beside + melodyOptions + QStringList{path, wav});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        rendered.append(leftSamples(fixtures::readBytes(wav)));
    }
    // Below -60 dBFS, against a melody heard loud and clear.
    QVERIFY2(loudestDifference(rendered[0], rendered[1]) < 33,
             qPrintable(QString::number(loudestDifference(rendered[0], rendered[1]))));
    QVERIFY(loudestDifference(rendered[0], rendered[2]) > 3000);

    const QString scorePath = m_dir->filePath(QStringLiteral("minus.musicxml"));
    QCOMPARE(exportprocess::run(beside + QStringList{"--minus-one", path, scorePath}).exitCode, 0);
    QCOMPARE(musicxmlparts::readParts(fixtures::readBytes(scorePath)).value(QStringLiteral("P1")).notes,
             QStringLiteral("C4:1 E4:1 G4:1 C5:1"));
}

// One 4/4 measure at 100 a minute, 10 faster each time, behind a count-in:
// the count-in and the first time last 2.4 s each, the second 2.1818 s,
// the third 2 s; the count-in counts with the first time, the tail with
// the last.
void TestExportPracticeSound::progressNamesTheTimeRound_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("in the count-in") << 1.0 << "time 1 of 3, 100 BPM";
    QTest::newRow("first time") << 4.7 << "time 1 of 3, 100 BPM";
    QTest::newRow("second time") << 4.9 << "time 2 of 3, 110 BPM";
    QTest::newRow("second time's end") << 6.9 << "time 2 of 3, 110 BPM";
    QTest::newRow("third time") << 7.1 << "time 3 of 3, 120 BPM";
    QTest::newRow("the tail") << 12.0 << "time 3 of 3, 120 BPM";
}

void TestExportPracticeSound::progressNamesTheTimeRound()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    MelodySource source;
    source.timeSignature = QStringLiteral("4/4");
    source.mode = QStringLiteral("Major");
    source.key = QStringLiteral("C");
    source.listing = QStringLiteral("Note\tDuration\r\nC\t4");
    QStringList warnings;
    const Score score = buildScore(source, &warnings);
    Arrangement arrangement;
    arrangement.countIn = true;
    arrangement.practice.repeat = 3;
    arrangement.practice.speedUp = 10;
    QCOMPARE(PlayProgress(score, {100, 1}, arrangement).textAt(seconds), text);
}

// Played into ALSA's null device twice round at 300 a minute: on a
// terminal (made by script(1)) standard error shows both times round; to a
// pipe, nothing of it.
void TestExportPracticeSound::playingShowsProgressOnATerminalOnly()
{
    const QString path = write(melody("4/4", quarters({"C", "E", "G", "^C"})));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ALSA_CONFIG_PATH"), fixtures::dataPath(QStringLiteral("alsa_null.conf")));
    environment.insert(QStringLiteral("PULSE_SERVER"), m_dir->filePath("no-sound-server"));
    const QStringList arguments = {"--play", "--tempo", "300", "--repeat", "2", "--soundfont", kTonesFont, path};

    QProcess piped;
    piped.setProcessEnvironment(environment);
    piped.start(QStringLiteral(TUNOVO_EXPORT_PROGRAM), arguments);
    QVERIFY(piped.waitForFinished(30000));
    QCOMPARE(piped.exitCode(), 0);
    QCOMPARE(piped.readAllStandardError(), QByteArray());

    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    QVERIFY2(!script.isEmpty(), "script is missing (Debian package bsdutils)");
    QStringList command{QStringLiteral(TUNOVO_EXPORT_PROGRAM)};
    command += arguments;
    for (QString &word : command)
        word = u'\'' + word + u'\'';
    QProcess terminal;
    terminal.setProcessEnvironment(environment);
    terminal.start(script, {"-qec", command.join(u' '), "/dev/null"});
    QVERIFY(terminal.waitForFinished(30000));
    QCOMPARE(terminal.exitCode(), 0);
    const QByteArray shown = terminal.readAllStandardOutput();
    QVERIFY2(shown.contains("\rtime 1 of 2, 300 BPM") && shown.contains("\rtime 2 of 2, 300 BPM"), shown.constData());
}

QTEST_GUILESS_MAIN(TestExportPracticeSound)
#include "test_export_practice_sound.moc"

