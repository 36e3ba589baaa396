// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/writers/audio.h"
#include "export/model/melody_source.h"
#include "support/export_cases.h"
#include "support/export_process.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QtEndian>

#include <cmath>

using namespace exportcases;

namespace {

// A sine sample that starts and stops at once: program 1 on every key,
// program 44 below middle C only (see make_tones_sf2.py).
const QString kTonesFont = QStringLiteral(TUNOVO_TEST_DATA "/tones.sf2");
// The same sine as pads that fade out over 3 s (program 90) and 60 s (95).
const QString kPadsFont = QStringLiteral(TUNOVO_TEST_DATA "/pads.sf2");

struct Wave {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    QByteArray samples;  // interleaved 16-bit little-endian
    QByteArray title;    // INAM of the LIST INFO chunk
};

// Reads the format and data chunks of a RIFF WAVE file.
std::optional<Wave> readWave(const QByteArray &bytes)
{
    if (!bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    Wave wave;
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
        const char *body = bytes.constData() + pos + 8;
        if (id == "fmt ") {
            wave.channels = qFromLittleEndian<quint16>(body + 2);
            wave.sampleRate = int(qFromLittleEndian<quint32>(body + 4));
            wave.bitsPerSample = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data") {
            wave.samples = bytes.mid(pos + 8, size);
        } else if (id == "LIST" && bytes.mid(pos + 8, 4) == "INFO") {
            for (qsizetype item = pos + 12; item + 8 <= pos + 8 + qsizetype(size);) {
                const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + item + 4);
                if (bytes.mid(item, 4) == "INAM")
                    wave.title = bytes.mid(item + 8, length).split('\0').first();
                item += 8 + length + (length & 1);
            }
        }
        pos += 8 + size + (size & 1);
    }
    return wave;
}

// Root mean square of the left channel from one second to another.
double loudness(const Wave &wave, double from, double to)
{
    const auto *samples = reinterpret_cast<const qint16 *>(wave.samples.constData());
    const qsizetype frames = wave.samples.size() / 4;
    double sum = 0;
    qsizetype count = 0;
    for (qsizetype frame = qsizetype(from * 44100); frame < qMin(frames, qsizetype(to * 44100)); ++frame) {
        const double sample = qFromLittleEndian(samples[frame * 2]) / 32768.0;
        sum += sample * sample;
        ++count;
    }
    return count ? std::sqrt(sum / count) : 0;
}

// The loudest sample of either channel in the last frames of the file.
int endPeak(const Wave &wave, qsizetype frames)
{
    const auto *samples = reinterpret_cast<const qint16 *>(wave.samples.constData());
    const qsizetype total = wave.samples.size() / 2;
    int peak = 0;
    for (qsizetype i = qMax<qsizetype>(0, total - 2 * frames); i < total; ++i)
        peak = qMax(peak, qAbs(int(qFromLittleEndian(samples[i]))));
    return peak;
}

// -60 dBFS of 16-bit samples.
constexpr int kSilentPeak = 33;

// The left channel's frames where a sound starts after at least 50 ms of
// silence.
QList<qsizetype> onsets(const Wave &wave)
{
    constexpr int kThreshold = 200;
    constexpr qsizetype kSilence = 2205;
    const auto *samples = reinterpret_cast<const qint16 *>(wave.samples.constData());
    QList<qsizetype> found;
    qsizetype quiet = kSilence;
    for (qsizetype frame = 0; frame < wave.samples.size() / 4; ++frame) {
        if (qAbs(qFromLittleEndian(samples[frame * 2])) > kThreshold) {
            if (quiet >= kSilence)
                found.append(frame);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return found;
}

// The TITLE of a FLAC file's Vorbis comment.
QByteArray flacTitle(const QByteArray &bytes)
{
    qsizetype pos = 4;
    while (pos + 4 <= bytes.size()) {
        const bool last = bytes.at(pos) & 0x80;
        const int type = bytes.at(pos) & 0x7F;
        const qsizetype length = (quint8(bytes.at(pos + 1)) << 16) | (quint8(bytes.at(pos + 2)) << 8)
            | quint8(bytes.at(pos + 3));
        if (type == 4) {
            qsizetype item = pos + 4;
            item += 4 + qFromLittleEndian<quint32>(bytes.constData() + item);  // vendor
            const quint32 count = qFromLittleEndian<quint32>(bytes.constData() + item);
            item += 4;
            for (quint32 i = 0; i < count; ++i) {
                const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + item);
                const QByteArray comment = bytes.mid(item + 4, size);
                if (comment.toUpper().startsWith("TITLE="))
                    return comment.mid(6);
                item += 4 + size;
            }
        }
        if (last)
            break;
        pos += 4 + length;
    }
    return {};
}

}  // namespace

class TestExportAudio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fourQuarterNotesLastTwoSecondsAndTheTail();
    void flacHoldsTheSameLength();
    void notesStartOnTimeAndTheAudioEndsWithTheLastNote_data();
    void notesStartOnTimeAndTheAudioEndsWithTheLastNote();
    void theTailLastsUntilTheSoundHasDiedAway_data();
    void theTailLastsUntilTheSoundHasDiedAway();
    void aSilentInstrumentIsReported_data();
    void aSilentInstrumentIsReported();
    void silenceIsFoundBeforePlaying();
    void audioFilesCarryTheTitle_data();
    void audioFilesCarryTheTitle();

private:
    QTemporaryDir m_dir;
    QString m_melody;
};

void TestExportAudio::initTestCase()
{
    m_melody = m_dir.filePath(QStringLiteral("four.tnf"));
    QVERIFY(fixtures::writeBytes(m_melody, melodyFile("4/4", "Major", "C", quarters({"C", "E", "G", "^C"}))));
}

void TestExportAudio::fourQuarterNotesLastTwoSecondsAndTheTail()
{
    const QString path = m_dir.filePath(QStringLiteral("four.wav"));
    const exportprocess::Run run = exportprocess::run({m_melody, path});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const std::optional<Wave> wave = readWave(fixtures::readBytes(path));
    QVERIFY(wave);
    QCOMPARE(wave->channels, 2);
    QCOMPARE(wave->sampleRate, 44100);
    QCOMPARE(wave->bitsPerSample, 16);

    // The tail of the system's piano lasts until it has died away.
    const double seconds = wave->samples.size() / 4 / 44100.0;
    QVERIFY2(seconds > 2.0 && seconds <= 12.0, qPrintable(QString::number(seconds)));
    QVERIFY(endPeak(*wave, 4096) < kSilentPeak);
    // Each note sounds while it is held.
    for (double start = 0; start < 2; start += 0.5) {
        const double rms = loudness(*wave, start + 0.05, start + 0.45);
        QVERIFY2(rms > 0.01, qPrintable(QStringLiteral("%1 s: %2").arg(start).arg(rms)));
    }
}

// The STREAMINFO block of a FLAC file gives its rate, channels and length:
// those of the WAV file.
void TestExportAudio::flacHoldsTheSameLength()
{
    const QString path = m_dir.filePath(QStringLiteral("four.flac"));
    const QString wavePath = m_dir.filePath(QStringLiteral("same.wav"));
    const exportprocess::Run run = exportprocess::run({m_melody, path});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(exportprocess::run({m_melody, wavePath}).exitCode, 0);
    const QByteArray bytes = fixtures::readBytes(path);
    QVERIFY(bytes.startsWith("fLaC"));
    QCOMPARE(bytes.at(4) & 0x7F, 0);  // STREAMINFO comes first
    const quint64 info = qFromBigEndian<quint64>(bytes.constData() + 18);
    const int sampleRate = int(info >> 44);
    const int channels = int((info >> 41) & 0x7) + 1;
    const quint64 frames = info & 0xFFFFFFFFFull;
    QCOMPARE(sampleRate, 44100);
    QCOMPARE(channels, 2);
    QCOMPARE(frames, quint64(readWave(fixtures::readBytes(wavePath)).value().samples.size() / 4));
}

void TestExportAudio::notesStartOnTimeAndTheAudioEndsWithTheLastNote_data()
{
    QTest::addColumn<int>("tempo");
    QTest::addColumn<QList<int>>("starts");  // in frames, as the beats fall
    QTest::addColumn<int>("lastNoteEnd");    // in frames
    // At 120 quarter notes a minute the notes start at 0, 1, 2 and 3 s
    // (44,100 frames apart, which falls between the synthesizer's blocks),
    // and the last note ends at 3.5 s.
    QTest::newRow("tempo 120") << 120 << QList<int>{0, 44100, 88200, 132300} << 3 * 44100 + 44100 / 2;
    // At 100 a quarter note lasts 26,460 frames. The second note falls on
    // frame 52,920, between the synthesizer's blocks at 52,864 (1.3 ms early)
    // and 52,928, where it starts; the last note ends at 185,220.
    QTest::newRow("tempo 100") << 100 << QList<int>{0, 52920, 105840, 158760} << 185220;
}

// Four notes, each followed by a rest, the last rest filling the measure.
// The test font's tones stop at once: the audio ends after the last note
// with no more than the reverberation's short fading.
void TestExportAudio::notesStartOnTimeAndTheAudioEndsWithTheLastNote()
{
    QFETCH(int, tempo);
    QFETCH(QList<int>, starts);
    QFETCH(int, lastNoteEnd);
    const QString melody = m_dir.filePath(QStringLiteral("spaced.tnf"));
    const QStringList entries = {"C\t1", "x\t1", "E\t1", "x\t1", "G\t1", "x\t1", "^C\t1", "x\t1"};
    QVERIFY(fixtures::writeBytes(melody, melodyFile("4/4", "Major", "C", entries)));
    const QString path = m_dir.filePath(QStringLiteral("spaced.wav"));
    const exportprocess::Run run =
        exportprocess::run({"--soundfont", kTonesFont, "--tempo", QString::number(tempo), melody, path});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const std::optional<Wave> wave = readWave(fixtures::readBytes(path));
    QVERIFY(wave);

    const qsizetype frames = wave->samples.size() / 4;
    QVERIFY2(frames > lastNoteEnd && frames < lastNoteEnd + 44100, qPrintable(QString::number(frames)));
    const QList<qsizetype> found = onsets(*wave);
    QCOMPARE(found.size(), starts.size());
    for (int i = 0; i < starts.size(); ++i)
        QVERIFY2(qAbs(found.at(i) - starts.at(i)) <= 44,  // 1 ms
                 qPrintable(QStringLiteral("note %1 starts at frame %2, not %3")
                                .arg(i).arg(found.at(i)).arg(starts.at(i))));
}

void TestExportAudio::theTailLastsUntilTheSoundHasDiedAway_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<double>("shortest");  // the tail after the last note, in seconds
    QTest::addColumn<double>("longest");
    // A fade of 96 dB over 3 s from some -8 dBFS passes -60 dBFS after
    // about 1.6 s: more than the second that a fixed tail would give.
    QTest::newRow("a pad fading over 3 s") << QStringList{"--soundfont", kPadsFont, "--instrument", "90"} << 1.0 << 3.0;
    // The melody has died away, the chords have not: a fade over 60 s is
    // cut at 10 s, still sounding.
    QTest::newRow("chords fading over 60 s")
        << QStringList{"--soundfont", kPadsFont, "--instrument", "90", "--chords", "--chord-instrument", "95"}
        << 10.0 << 10.0;
    QTest::newRow("tones that stop at once") << QStringList{"--soundfont", kTonesFont} << 0.0 << 1.0;
}

// The four quarter notes end at 2 s; the audio goes on until every part is
// below -60 dBFS, at most 10 s more.
void TestExportAudio::theTailLastsUntilTheSoundHasDiedAway()
{
    QFETCH(QStringList, options);
    QFETCH(double, shortest);
    QFETCH(double, longest);
    const QString path = m_dir.filePath(QStringLiteral("tail.wav"));
    const exportprocess::Run run = exportprocess::run(options + QStringList{m_melody, path});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const std::optional<Wave> wave = readWave(fixtures::readBytes(path));
    QVERIFY(wave);
    const qsizetype tail = wave->samples.size() / 4 - 2 * 44100;
    QVERIFY2(tail >= qsizetype(shortest * 44100) && tail <= qsizetype(longest * 44100),
             qPrintable(QString::number(tail)));
    QCOMPARE(endPeak(*wave, 1024) < kSilentPeak, longest < 10);
}

void TestExportAudio::aSilentInstrumentIsReported_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("silent");
    QTest::newRow("Contrabass to WAV") << "44" << "bass.wav" << true;
    QTest::newRow("Contrabass to FLAC") << "44" << "bass.flac" << true;
    QTest::newRow("piano") << "1" << "piano.wav" << false;
}

// The melody is still written; the warning names the instrument and what to
// try.
void TestExportAudio::aSilentInstrumentIsReported()
{
    QFETCH(QString, instrument);
    QFETCH(QString, output);
    QFETCH(bool, silent);
    const QString path = m_dir.filePath(output);
    const exportprocess::Run run =
        exportprocess::run({"--soundfont", kTonesFont, "--instrument", instrument, m_melody, path});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFileInfo::exists(path));
    if (!silent) {
        QCOMPARE(run.err, QString());
        return;
    }
    QCOMPARE(run.err.count(u'\n'), 1);
    for (const char *part : {"Contrabass (44)", "silent", "dBFS", "--instrument", "--soundfont"})
        QVERIFY2(run.err.contains(QLatin1String(part)), qPrintable(run.err));
}

// --play asks before it starts; only the silent instrument is named.
void TestExportAudio::silenceIsFoundBeforePlaying()
{
    QString error;
    const std::unique_ptr<audio::Synthesizer> synthesizer = audio::Synthesizer::create(kTonesFont, &error);
    QVERIFY2(synthesizer, qPrintable(error));
    MelodySource source;
    source.listing = QStringLiteral("Note\tDuration\r\nC\t1\r\nG\t4");
    QStringList warnings;
    const Score score = buildScore(source, &warnings);
    QVERIFY(synthesizer->silenceWarning(score, Performance{120, 1}).isEmpty());
    QVERIFY(synthesizer->silenceWarning(score, Performance{120, 44}).contains(QLatin1String("Contrabass (44)")));
    QVERIFY(synthesizer->silenceWarning(score, Performance{120, 1}).isEmpty());
}

void TestExportAudio::audioFilesCarryTheTitle_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("WAV") << int(audio::FileType::Wav);
    QTest::newRow("FLAC") << int(audio::FileType::Flac);
}

// The title is the melody file's name, in UTF-8.
void TestExportAudio::audioFilesCarryTheTitle()
{
    QFETCH(int, type);
    QString error;
    const std::unique_ptr<audio::Synthesizer> synthesizer = audio::Synthesizer::create(kTonesFont, &error);
    QVERIFY2(synthesizer, qPrintable(error));
    MelodySource source;
    source.title = QStringLiteral("Mélodie d'été");
    source.timeSignature = QStringLiteral("4/4");
    source.listing = QStringLiteral("Note\tDuration\r\nC\t1");
    QStringList warnings;
    const Score score = buildScore(source, &warnings);
    QTemporaryFile file;
    QVERIFY(file.open());
    QVERIFY2(synthesizer->render(score, Performance{}, file.handle(), audio::FileType(type), &warnings, &error),
             qPrintable(error));
    const QByteArray bytes = fixtures::readBytes(file.fileName());
    const QByteArray title = type == int(audio::FileType::Wav) ? readWave(bytes).value().title : flacTitle(bytes);
    QCOMPARE(QString::fromUtf8(title), source.title);
}

QTEST_GUILESS_MAIN(TestExportAudio)
#include "test_export_audio.moc"
