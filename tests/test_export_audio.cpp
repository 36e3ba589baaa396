// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/export_cases.h"
#include "support/export_process.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

using namespace exportcases;

namespace {

struct Wave {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    QByteArray samples;  // interleaved 16-bit little-endian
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

}  // namespace

class TestExportAudio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fourQuarterNotesLastTwoSecondsAndTheTail();
    void flacHoldsTheSameLength();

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

    const double seconds = wave->samples.size() / 4 / 44100.0;
    QVERIFY2(qAbs(seconds - 3.0) < 0.005, qPrintable(QString::number(seconds)));
    // Each note sounds while it is held.
    for (double start = 0; start < 2; start += 0.5) {
        const double rms = loudness(*wave, start + 0.05, start + 0.45);
        QVERIFY2(rms > 0.01, qPrintable(QStringLiteral("%1 s: %2").arg(start).arg(rms)));
    }
    // The tail dies away into near silence.
    QVERIFY(loudness(*wave, 2.9, 3.0) < loudness(*wave, 1.5, 2.0) / 10);
}

// The STREAMINFO block of a FLAC file gives its rate, channels and length.
void TestExportAudio::flacHoldsTheSameLength()
{
    const QString path = m_dir.filePath(QStringLiteral("four.flac"));
    const exportprocess::Run run = exportprocess::run({m_melody, path});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QByteArray bytes = fixtures::readBytes(path);
    QVERIFY(bytes.startsWith("fLaC"));
    QCOMPARE(bytes.at(4) & 0x7F, 0);  // STREAMINFO comes first
    const quint64 info = qFromBigEndian<quint64>(bytes.constData() + 18);
    const int sampleRate = int(info >> 44);
    const int channels = int((info >> 41) & 0x7) + 1;
    const quint64 frames = info & 0xFFFFFFFFFull;
    QCOMPARE(sampleRate, 44100);
    QCOMPARE(channels, 2);
    QVERIFY2(qAbs(frames / 44100.0 - 3.0) < 0.005, qPrintable(QString::number(frames)));
}

QTEST_GUILESS_MAIN(TestExportAudio)
#include "test_export_audio.moc"
