// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/export_cases.h"
#include "support/export_process.h"
#include "support/musicxml_parts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace exportcases;

namespace {

// A sine sound font whose program 44 sounds only below middle C, as a
// contrabass does in some General MIDI fonts (see make_tones_sf2.py); it
// has no drum kit, so the count-in's clicks are not heard.
const QString kTonesFont = QStringLiteral(TUNOVO_TEST_DATA "/tones.sf2");

QByteArray melody(const char *time, const char *mode, const char *key, const QStringList &names)
{
    return melodyFile(QLatin1String(time), QLatin1String(mode), QLatin1String(key), quarters(names));
}

// The 16-bit samples of a WAV file's data chunk.
QByteArray waveSamples(const QByteArray &bytes)
{
    for (qsizetype pos = 12; pos + 8 <= bytes.size();) {
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
        if (bytes.mid(pos, 4) == "data")
            return bytes.mid(pos + 8, size);
        pos += 8 + size + (size & 1);
    }
    return {};
}

int peakOf(const QByteArray &samples)
{
    int peak = 0;
    for (qsizetype i = 0; i + 1 < samples.size(); i += 2)
        peak = qMax(peak, qAbs(int(qFromLittleEndian<qint16>(samples.constData() + i))));
    return peak;
}

// The first frame where the left channel is louder than a whisper.
qsizetype firstSound(const QByteArray &samples)
{
    for (qsizetype frame = 0; frame * 4 + 1 < samples.size(); ++frame) {
        if (qAbs(qFromLittleEndian<qint16>(samples.constData() + frame * 4)) > 200)
            return frame;
    }
    return -1;
}

}  // namespace

class TestExportPlayAlong : public QObject {
    Q_OBJECT

private slots:
    void init();
    void partIsWrittenForThePlayer_data();
    void partIsWrittenForThePlayer();
    void anOctaveDownMakesTheContrabassHeard();
    void countInComesBeforeTheMusic();
    void optionsOutOfRangeAreUsageErrors_data();
    void optionsOutOfRangeAreUsageErrors();
    void harmonicMinorIsForMinorMelodies();
    void noScaleGivesAWarningAndNoChords_data();
    void noScaleGivesAWarningAndNoChords();
    void anOctaveAboveTheHighestNoteFails();
    void optionsComposeWithSeveralFilesAndStandardOutput();
    void playingCountsInAndNamesTheOctave();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_melody;
};

void TestExportPlayAlong::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_melody = m_dir->filePath(QStringLiteral("four.tnf"));
    QVERIFY(fixtures::writeBytes(m_melody, melody("4/4", "Major", "C", {"C", "E", "G", "^C"})));
}

// The melody's part as the options write it: written pitches, clef, key
// signature, the transposition that gets back to the sound, and the chord
// symbols in the written key.
void TestExportPlayAlong::partIsWrittenForThePlayer_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("clef");
    QTest::addColumn<QString>("fifths");
    QTest::addColumn<QString>("transpose");  // diatonic, chromatic, octave change
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("chord");
    QTest::addColumn<QString>("subtitle");  // the key the melody sounds in

    const QByteArray cMajor = melody("4/4", "Major", "C", {"C", "E", "G", "^C"});
    const auto row = [&](const char *name, const QByteArray &file, const QStringList &options, const char *clef,
                         const char *fifths, const char *transpose, const char *notes, const char *chord = "-",
                         const char *subtitle = "C Major") {
        QTest::newRow(name) << file << options << clef << fifths << transpose << notes << chord << subtitle;
    };
    row("as it was", cMajor, {}, "G2", "0", "", "C4:1 E4:1 G4:1 C5:1");
    row("--clef bass", cMajor, {"--clef", "bass"}, "F4", "0", "", "C4:1 E4:1 G4:1 C5:1");
    row("--clef alto", cMajor, {"--clef", "alto"}, "C3", "0", "", "C4:1 E4:1 G4:1 C5:1");
    row("--clef tenor", cMajor, {"--clef", "tenor"}, "C4", "0", "", "C4:1 E4:1 G4:1 C5:1");
    row("--clef treble-8", cMajor, {"--clef", "treble-8"}, "G2-1", "0", "", "C4:1 E4:1 G4:1 C5:1");
    row("--octave -1 takes the bass clef", cMajor, {"--octave", "-1"}, "F4", "0", "", "C3:1 E3:1 G3:1 C4:1");
    row("--octave -1 in the treble clef", cMajor, {"--octave=-1", "--clef", "treble"}, "G2", "0", "",
        "C3:1 E3:1 G3:1 C4:1");
    row("--octave 2", cMajor, {"--octave", "2"}, "G2", "0", "", "C6:1 E6:1 G6:1 C7:1");
    row("--octave -3", cMajor, {"--octave", "-3"}, "F4", "0", "", "C1:1 E1:1 G1:1 C2:1");
    // A B-flat clarinet reads C Major in D Major; its chord symbols too.
    row("--transpose 2", cMajor, {"--transpose", "2", "--chords"}, "G2", "2", "-1 -2", "D4:1 F#4:1 A4:1 D5:1", "D");
    row("--transpose 2 an octave down", cMajor, {"--transpose", "2", "--octave", "-1"}, "F4", "2", "-1 -2",
        "D3:1 F#3:1 A3:1 D4:1");
    // A horn in F reads F Major in C Major; an alto saxophone reads C Major
    // in A Major.
    row("--transpose 7", melody("4/4", "Major", "F", {"F", "A", "C", "^F"}), {"--transpose", "7"}, "G2", "0",
        "-4 -7", "C5:1 E5:1 G5:1 C6:1", "-", "F Major");
    row("--transpose 9", cMajor, {"--transpose", "9"}, "G2", "3", "-5 -9", "A4:1 C#5:1 E5:1 A5:1");
    // A named instrument's part: chord symbols move with it too.
    row("--instrument alto-sax", cMajor, {"--instrument", "alto-sax", "--chords"}, "G2", "3", "-5 -9",
        "A4:1 C#5:1 E5:1 A5:1", "A");
    // The black key A#/Bb, which C Major spells A#4, a major sixth up by
    // letter would be F##5: it is written G5.
    row("--transpose 9 without a double sharp", melody("4/4", "Major", "C", {"C", "E", "A#/Bb", "^C"}),
        {"--transpose", "9"}, "G2", "3", "-5 -9", "A4:1 C#5:1 G5:1 A5:1");
    row("--transpose -2", cMajor, {"--transpose", "-2", "--chords"}, "G2", "-2", "1 2", "Bb3:1 D4:1 F4:1 Bb4:1",
        "Bb");
    row("--transpose 12", cMajor, {"--transpose", "12"}, "G2", "0", "0 0 -1", "C5:1 E5:1 G5:1 C6:1");
    row("--transpose -12", cMajor, {"--transpose", "-12"}, "G2", "0", "0 0 1", "C3:1 E3:1 G3:1 C4:1");
    // Beyond the octave: a tenor saxophone's major ninth, a baritone
    // saxophone's major thirteenth, a glockenspiel's two octaves down.
    row("--transpose 14", cMajor, {"--transpose", "14"}, "G2", "2", "-1 -2 -1", "D5:1 F#5:1 A5:1 D6:1");
    row("--transpose 21", cMajor, {"--transpose", "21"}, "G2", "3", "-5 -9 -1", "A5:1 C#6:1 E6:1 A6:1");
    row("--transpose -24", cMajor, {"--transpose=-24"}, "G2", "0", "0 0 2", "C2:1 E2:1 G2:1 C3:1");
    row("--transpose -13", cMajor, {"--transpose=-13"}, "G2", "5", "1 1 1", "B2:1 D#3:1 F#3:1 B3:1");
    // Concert F# Major a major sixth up: nine sharps are three flats.
    row("--transpose 9 from F# Major", melody("4/4", "Major", "F#/Gb", {"F#/Gb", "A#/Bb", "C#/Db", "^F#/Gb"}),
        {"--transpose", "9", "--chords"}, "G2", "-3", "-5 -9", "Eb5:1 G5:1 Bb5:1 Eb6:1", "Eb", "F\u266f Major");
    // E Locrian a semitone up is F Locrian, which keeps its F: six flats.
    row("--transpose 1 into F Locrian", melody("4/4", "Locrian", "E", {"E", "F", "G", "A#/Bb"}),
        {"--transpose", "1", "--chords"}, "G2", "-6", "-1 -1", "F4:1 Gb4:1 Ab4:1 Cb5:1", "Fdim", "E Locrian");
    // B Major on a B-flat clarinet: seven sharps are five flats, D-flat
    // Major; the transposition stays the clarinet's major second.
    row("--transpose 2 from B Major", melody("4/4", "Major", "B", {"B", "D#/Eb", "F#/Gb", "^B"}),
        {"--transpose", "2", "--chords"}, "G2", "-5", "-1 -2", "Db5:1 F5:1 Ab5:1 Db6:1", "Db", "B Major");
}

void TestExportPlayAlong::partIsWrittenForThePlayer()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(QString, clef);
    QFETCH(QString, fifths);
    QFETCH(QString, transpose);
    QFETCH(QString, notes);
    QFETCH(QString, chord);
    QFETCH(QString, subtitle);

    const QString melodyPath = m_dir->filePath(QStringLiteral("melody.tnf"));
    const QString scorePath = m_dir->filePath(QStringLiteral("melody.musicxml"));
    QVERIFY(fixtures::writeBytes(melodyPath, file));
    const exportprocess::Run run = exportprocess::run(options + QStringList{melodyPath, scorePath});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QByteArray xml = fixtures::readBytes(scorePath);
    const musicxmlparts::Part part = musicxmlparts::readParts(xml).value(QStringLiteral("P1"));
    QCOMPARE(part.clef, clef);
    QCOMPARE(part.fifths, fifths);
    QCOMPARE(part.transpose, transpose);
    QCOMPARE(part.notes, notes);
    QCOMPARE(part.chords, QStringList{chord});
    QVERIFY(xml.contains(QStringLiteral("\n%1</credit-words>").arg(subtitle).toUtf8()));
}

// At its own octave the contrabass of the test font is silent, and the
// warning names the octave that helps; an octave down it is heard. Chords
// beside it do not hide the silent melody.
void TestExportPlayAlong::anOctaveDownMakesTheContrabassHeard()
{
    const QString heard = m_dir->filePath(QStringLiteral("heard.wav"));
    const exportprocess::Run down =
        exportprocess::run({"--soundfont", kTonesFont, "--instrument", "44", "--octave", "-1", m_melody, heard});
    QVERIFY2(down.exitCode == 0, qPrintable(down.err));
    QCOMPARE(down.err, QString());
    // Above -40 dBFS.
    QVERIFY2(peakOf(waveSamples(fixtures::readBytes(heard))) > 328, "the melody an octave down is silent");

    for (const QStringList &beside : {QStringList{}, QStringList{"--chords", "--bass"}}) {
        const QString silent = m_dir->filePath(QStringLiteral("silent.wav"));
        const exportprocess::Run own =
            exportprocess::run(beside + QStringList{"--soundfont", kTonesFont, "--instrument", "44", m_melody, silent});
        QCOMPARE(own.exitCode, 0);
        QCOMPARE(own.err.count(u'\n'), 1);
        for (const char *part : {"Contrabass (44)", "silent", "try --octave -1,", "--instrument", "--soundfont"})
            QVERIFY2(own.err.contains(QLatin1String(part)), qPrintable(own.err));
    }
}

// Four quarter notes at 120 a minute behind a measure of count-in: the
// chords and bass start at two seconds, and the audio lasts the count-in,
// the melody's measure and the tail, which for the test font's tones that
// stop at once is no more than the reverberation's short fading.
void TestExportPlayAlong::countInComesBeforeTheMusic()
{
    const QString path = m_dir->filePath(QStringLiteral("counted.wav"));
    const exportprocess::Run run =
        exportprocess::run({"--soundfont", kTonesFont, "--count-in", "--chords", "--bass", m_melody, path});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QByteArray samples = waveSamples(fixtures::readBytes(path));
    QVERIFY2(samples.size() / 4 > 4 * 44100 && samples.size() / 4 < 5 * 44100,
             qPrintable(QString::number(samples.size() / 4)));
    QVERIFY2(qAbs(firstSound(samples) - 2 * 44100) <= 64, qPrintable(QString::number(firstSound(samples))));
}

void TestExportPlayAlong::optionsOutOfRangeAreUsageErrors_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    const auto row = [](const char *name, const QStringList &options, const char *message) {
        QTest::newRow(name) << options << QString::fromLatin1(message);
    };
    row("--octave 4", {"--octave", "4"}, "--octave takes a whole number from -3 to 3");
    row("--octave -4", {"--octave", "-4"}, "--octave takes");
    row("--octave low", {"--octave", "low"}, "--octave takes");
    row("--transpose 25", {"--transpose", "25"}, "--transpose takes a whole number from -24 to 24");
    row("--transpose -25", {"--transpose=-25"}, "--transpose takes");
    row("--transpose 1.5", {"--transpose", "1.5"}, "--transpose takes");
    row("--clef soprano", {"--clef", "soprano"}, "--clef takes treble, bass, alto, tenor or treble-8");
    row("--clef Treble", {"--clef", "Treble"}, "--clef takes");
    row("--chord-instrument 0", {"--chords", "--chord-instrument", "0"}, "--chord-instrument takes a whole number from 1 to 128");
    row("--bass-instrument 129", {"--bass", "--bass-instrument", "129"}, "--bass-instrument takes a whole number from 1 to 128");
    row("--chord-instrument without --chords", {"--chord-instrument", "5"}, "--chord-instrument needs --chords");
    row("--bass-instrument without --bass", {"--chords", "--bass-instrument", "34"}, "--bass-instrument needs --bass");
    row("--octave without a value", {"--octave"}, "Missing value");
    row("--bass-style walking", {"--bass", "--bass-style", "walking"}, "--bass-style takes root or root-fifth");
    row("--bass-style without --bass", {"--chords", "--bass-style", "root"}, "--bass-style needs --bass");
    row("--sevenths without chords or bass", {"--sevenths"}, "--sevenths needs --chords or --bass");
    row("--harmonic-minor without chords or bass", {"--count-in", "--harmonic-minor"},
        "--harmonic-minor needs --chords or --bass");
}

void TestExportPlayAlong::optionsOutOfRangeAreUsageErrors()
{
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    const QString output = m_dir->filePath(QStringLiteral("out.mid"));
    const exportprocess::Run run = exportprocess::run(QStringList{m_melody, output} + options);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(QStringLiteral("tunovo-export: ") + message), qPrintable(run.err));
    QVERIFY(run.err.endsWith(QStringLiteral("\nTry 'tunovo-export --help'.\n")));
    QVERIFY(!QFileInfo::exists(output));
}

// The C Major melody has no minor chord on its fifth degree to raise:
// asking is wrong usage, and nothing is written. A Minor melody takes it.
void TestExportPlayAlong::harmonicMinorIsForMinorMelodies()
{
    const QString output = m_dir->filePath(QStringLiteral("out.musicxml"));
    const exportprocess::Run major = exportprocess::run({"--chords", "--harmonic-minor", m_melody, output});
    QCOMPARE(major.exitCode, 2);
    QVERIFY2(major.err.startsWith(QStringLiteral("tunovo-export: %1: --harmonic-minor is for a melody in Minor, "
                                                 "not in Major\n").arg(m_melody)),
             qPrintable(major.err));
    QVERIFY(major.err.endsWith(QStringLiteral("\nTry 'tunovo-export --help'.\n")));
    QVERIFY(!QFileInfo::exists(output));

    const QString minor = m_dir->filePath(QStringLiteral("minor.tnf"));
    QVERIFY(fixtures::writeBytes(minor, melodyFile("4/4", "Minor", "A", {"A\t2", "E\t1", "B\t1", "A\t4"})));
    const exportprocess::Run run = exportprocess::run({"--chords", "--harmonic-minor", minor, output});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(musicxmlparts::readParts(fixtures::readBytes(output)).value("P1").chords, QStringList({"Am E", "Am"}));

    // In a batch the Minor melody named first is not written either.
    const QString folder = m_dir->filePath(QStringLiteral("batch"));
    QVERIFY(QDir().mkdir(folder));
    const exportprocess::Run batch =
        exportprocess::run({"--chords", "--harmonic-minor", "-f", "xml", minor, m_melody, folder});
    QCOMPARE(batch.exitCode, 2);
    QVERIFY2(batch.err.startsWith(
                 QStringLiteral("tunovo-export: %1: --harmonic-minor is for a melody in Minor").arg(m_melody)),
             qPrintable(batch.err));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestExportPlayAlong::noScaleGivesAWarningAndNoChords_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("warning");
    QTest::newRow("unknown mode") << "Ionic" << "C" << QStringList{"--chords"} << "melody.tnf: no chords: ";
    QTest::newRow("no key") << "Major" << "" << QStringList{"--bass"} << "melody.tnf: no bass: ";
    QTest::newRow("neither") << "" << "" << QStringList{"--chords", "--bass"} << "melody.tnf: no chords and no bass: ";
}

// The melody is still written, in C Major as without the options.
void TestExportPlayAlong::noScaleGivesAWarningAndNoChords()
{
    QFETCH(QString, mode);
    QFETCH(QString, key);
    QFETCH(QStringList, options);
    QFETCH(QString, warning);
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QVERIFY(fixtures::writeBytes(QStringLiteral("melody.tnf"), melodyFile("4/4", mode, key, quarters({"C", "G"}))));
    const exportprocess::Run run = exportprocess::run(options + QStringList{"melody.tnf", "melody.musicxml"});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.filter(QStringLiteral("no scale to take chords from")).size(), 1);
    QVERIFY2(run.err.contains(QStringLiteral("tunovo-export: ") + warning), qPrintable(run.err));
    const QByteArray xml = fixtures::readBytes(QStringLiteral("melody.musicxml"));
    QVERIFY(!xml.contains("<harmony"));
    QVERIFY(!xml.contains("<part id=\"P2\""));
    QVERIFY(xml.contains("<step>G</step>"));
}

// B Major's highest note sounds at MIDI 94; three octaves up would pass
// the last note there is.
void TestExportPlayAlong::anOctaveAboveTheHighestNoteFails()
{
    const QString high = m_dir->filePath(QStringLiteral("high.tnf"));
    QVERIFY(fixtures::writeBytes(high, melody("4/4", "Major", "B", {"B", "^A#/Bb"})));
    for (const char *output : {"high.mid", "high.musicxml", "high.wav"}) {
        const QString path = m_dir->filePath(QLatin1String(output));
        const exportprocess::Run run = exportprocess::run({"--octave", "3", high, path});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("--octave 3 takes the melody above G9")), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(path));
    }
    const exportprocess::Run lower = exportprocess::run({"--octave", "2", high, m_dir->filePath("high.mid")});
    QVERIFY2(lower.exitCode == 0, qPrintable(lower.err));
    // Written a whole tone higher, the score would pass it too.
    const exportprocess::Run written =
        exportprocess::run({"--octave", "2", "--transpose", "12", high, m_dir->filePath("high.musicxml")});
    QCOMPARE(written.exitCode, 1);
}

// Into a folder, each file takes the arrangement; to standard output too.
void TestExportPlayAlong::optionsComposeWithSeveralFilesAndStandardOutput()
{
    const QString second = m_dir->filePath(QStringLiteral("second.tnf"));
    QVERIFY(fixtures::writeBytes(second, melody("3/4", "Dorian", "D", {"D", "F", "A"})));
    const QString folder = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkdir(folder));
    const QStringList options = {"--chords", "--bass", "--count-in", "--octave", "-1", "--clef", "alto", "--transpose", "3"};
    const exportprocess::Run run = exportprocess::run(options + QStringList{"-f", "xml", m_melody, second, folder});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const auto partsOf = [&](const char *name) {
        return musicxmlparts::readParts(fixtures::readBytes(QDir(folder).filePath(QLatin1String(name))));
    };
    QCOMPARE(partsOf("four.musicxml").value("P1").chords, QStringList{"Eb"});
    // The bass strikes each half of the measure.
    QCOMPARE(partsOf("four.musicxml").value("P2").notes, QStringLiteral("C3:2 C3:2"));
    QCOMPARE(partsOf("second.musicxml").value("P1").chords, QStringList{"Fm"});
    QCOMPARE(partsOf("second.musicxml").value("P1").clef, QStringLiteral("C3"));
    QCOMPARE(partsOf("second.musicxml").value("P1").notes, QStringLiteral("F3:1 Ab3:1 C4:1"));

    const exportprocess::Run out = exportprocess::run(options + QStringList{"-f", "mid", m_melody, "-"});
    QCOMPARE(out.exitCode, 0);
    // Conductor, melody, chords, bass and count-in.
    QCOMPARE(QByteArray(out.out.toLatin1()).count("MTrk"), 5);
}

// Playing into ALSA's null device: the count-in adds a measure to the
// time played (at 300 a minute, 0.8 s before the measure of the melody),
// and the silent contrabass is named with its octave.
void TestExportPlayAlong::playingCountsInAndNamesTheOctave()
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ALSA_CONFIG_PATH"), fixtures::dataPath(QStringLiteral("alsa_null.conf")));
    environment.insert(QStringLiteral("PULSE_SERVER"), m_dir->filePath("no-sound-server"));
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(TUNOVO_EXPORT_PROGRAM),
                  {"--play", "--tempo", "300", "--count-in", "--chords", "--bass", "--instrument", "44",
                   "--soundfont", kTonesFont, m_melody});
    QVERIFY(process.waitForFinished(30000));
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(clock.elapsed() >= 1600, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(err.contains(QStringLiteral("try --octave -1,")), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestExportPlayAlong)
#include "test_export_play_along.moc"
