// SPDX-License-Identifier: GPL-3.0-or-later
// Instruments chosen by name: the General MIDI program, the part as its
// player reads it (name, clef, transposition, written key), and the octave
// in which the melody sounds.
#include "support/export_cases.h"
#include "support/export_process.h"
#include "support/musicxml_parts.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace exportcases;

namespace {

QByteArray melody(const char *mode, const char *key, const QStringList &names)
{
    return melodyFile(QStringLiteral("4/4"), QLatin1String(mode), QLatin1String(key), quarters(names));
}

// The MIDI key of a note name ("Db4", "F#3"), read from the name alone.
int keyOf(const QString &name)
{
    double end = 0;
    return heardNotes(name + QStringLiteral(":1"), QStringLiteral("4/4"), &end).value(0).key;
}

QJsonObject readMidi(const QString &path)
{
    const programrun::Run read = programrun::run(QStringLiteral("/usr/bin/python3"),
                                                 {QStringLiteral(TUNOVO_TEST_DIR "/read_midi.py"), path});
    if (read.exitCode != 0)
        qWarning("%s", qPrintable(read.err));
    return QJsonDocument::fromJson(read.out.toUtf8()).object();
}

}  // namespace

class TestExportInstruments : public QObject {
    Q_OBJECT

private slots:
    void presetWritesThePlayersPart_data();
    void presetWritesThePlayersPart();
    void instrumentsAreListed();
};

void TestExportInstruments::presetWritesThePlayersPart_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("program");
    QTest::addColumn<QString>("partName");
    QTest::addColumn<QString>("clef");       // as musicxmlparts reads it: "G2", "C4", "G2-1"
    QTest::addColumn<QString>("transpose");  // diatonic, chromatic, octave change; empty for none
    QTest::addColumn<QString>("fifths");     // of the written key
    QTest::addColumn<QString>("written");    // the first note as the part writes it
    QTest::addColumn<QString>("sounding");   // the first note as MIDI plays it

    const auto row = [](const char *name, const QByteArray &file, const QStringList &options, int program,
                        const QString &partName, const char *clef, const char *transpose, const char *fifths,
                        const char *written, const char *sounding) {
        QTest::newRow(name) << file << options << program << partName << clef << transpose << fifths << written
                            << sounding;
    };
    // C4 E4 G4 C5 (MIDI 60 64 67 72); in brackets the notes inside the
    // range at the octaves that count.
    const QByteArray cMajor = melody("Major", "C", {"C", "E", "G", "^C"});
    // 53-75: octave 0 (4) against -1 (2); a major sixth up, A Major.
    row("alto-sax", cMajor, {"--instrument", "alto-sax"}, 66, "Alto Saxophone", "G2", "-5 -9", "3", "A4", "C4");
    // 48-70: octave -1 (4) against 0 (3); a major ninth up, D Major.
    row("tenor-sax", cMajor, {"--instrument", "tenor-sax"}, 67, "Tenor Saxophone", "G2", "-1 -2 -1", "2", "D4", "C3");
    // 41-63: octave -1 (4) against -2 (2); a major thirteenth up.
    row("baritone-sax", cMajor, {"--instrument", "baritone-sax"}, 68, "Baritone Saxophone", "G2", "-5 -9 -1", "3",
        "A4", "C3");
    // 28-55: octave -2 (4) against -1 and -3 (3); written an octave up.
    row("double-bass", cMajor, {"--instrument", "double-bass"}, 44, "Contrabass", "F4", "0 0 -1", "0", "C3", "C2");
    // 48-76: octaves 0 and -1 (4 each); the mean 65.75 lies nearer the
    // middle, 62, than 53.75 does.
    row("viola", cMajor, {"--instrument", "viola"}, 42, "Viola", "C3", "", "0", "C4", "C4");
    // 48-72, middle 60: octaves 0 and -1 (4 each), means 5.75 and 6.25 away;
    // written an octave up in the treble clef read an octave down.
    row("guitar", cMajor, {"--instrument", "guitar"}, 25, "Guitar", "G2-1", "0 0 -1", "0", "C5", "C4");
    // 48-67: octave -1 (4) against 0 (3).
    row("tenor", cMajor, {"--instrument", "tenor"}, 53, "Tenor", "G2-1", "0 0 -1", "0", "C4", "C3");
    // 79-108: octaves 2 and 3 (4 each), means 3.75 and 8.25 from 93.5;
    // written two octaves down.
    row("glockenspiel", cMajor, {"--instrument", "glockenspiel"}, 10, "Glockenspiel", "G2", "0 0 2", "0", "C4",
        "C6");
    // 74-98: octave 2 (4) against 1 (3); written an octave down.
    row("piccolo", cMajor, {"--instrument", "piccolo"}, 73, "Piccolo", "G2", "0 0 1", "0", "C5", "C6");
    // 49-81: octave 0 (4) against -1 (3); a minor third up, E-flat Major.
    row("clarinet-a", cMajor, {"--instrument", "clarinet-a"}, 72, "Clarinet in A", "G2", "-2 -3", "-3", "Eb4", "C4");
    // 36-67: octaves -1 and -2 (4 each), means 2.25 and 9.75 from 51.5;
    // the C clef on the fourth line asked for.
    row("bassoon in the tenor clef", cMajor, {"--instrument", "bassoon", "--clef", "tenor"}, 71, "Bassoon", "C4", "",
        "0", "C3", "C3");
    // 65-86, middle 75.5: C4 and G5 have one note inside at octaves -1 to
    // 2, and means 6 away at octaves 0 and 1: the lower wins.
    row("alto-recorder, a full tie", melody("Major", "C", {"C", "^G"}), {"--instrument", "alto-recorder"}, 75,
        "Alto Recorder", "G2", "", "0", "C4", "C4");
    // B4 D#5 F#5 B5 (71 75 78 83) in 50-82: octave -1 (4) against 0 (3).
    // Seven sharps and two are five flats: D-flat Major.
    row("clarinet on B Major", melody("Major", "B", {"B", "D#/Eb", "F#/Gb", "^B"}), {"--instrument", "clarinet"}, 72,
        QStringLiteral("Clarinet in B\u266d"), "G2", "-1 -2", "-5", "Db4", "B3");
    // F#4 A#4 C#5 F#5 (66 70 73 78) in 53-75: octave -1 (4) against 0 (3).
    // Six sharps and three are three flats: E-flat Major.
    row("alto-sax on F# Major", melody("Major", "F#/Gb", {"F#/Gb", "A#/Bb", "C#/Db", "^F#/Gb"}),
        {"--instrument", "alto-sax"}, 66, "Alto Saxophone", "G2", "-5 -9", "-3", "Eb4", "F#3");
    // F4 A4 C5 F5 (65 69 72 77) in 53-72: octave -1 (4) against 0 (3); a
    // fifth up, C Major.
    row("horn on F Major", melody("Major", "F", {"F", "A", "C", "^F"}), {"--instrument", "horn"}, 61, "Horn in F",
        "G2", "-4 -7", "0", "C4", "F3");
    // The options given win over the instrument's own.
    row("clarinet with octave, clef and transposition given", cMajor,
        {"--instrument", "clarinet", "--octave", "0", "--clef", "bass", "--transpose", "0"}, 72,
        QStringLiteral("Clarinet in B\u266d"), "F4", "", "0", "C4", "C4");
    // A number is a General MIDI program as ever: no preset.
    row("program 72", cMajor, {"--instrument", "72"}, 72, "Clarinet", "G2", "", "0", "C4", "C4");
}

// The score, valid against the MusicXML schema, and the MIDI file of the
// same options, each read back by an independent reader.
void TestExportInstruments::presetWritesThePlayersPart()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(int, program);
    QFETCH(QString, partName);
    QFETCH(QString, clef);
    QFETCH(QString, transpose);
    QFETCH(QString, fifths);
    QFETCH(QString, written);
    QFETCH(QString, sounding);

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    QVERIFY2(!xmllint.isEmpty(), "xmllint is missing (Debian package libxml2-utils)");
    QTemporaryDir dir;
    const QString melodyPath = dir.filePath(QStringLiteral("melody.tnf"));
    const QString scorePath = dir.filePath(QStringLiteral("melody.musicxml"));
    const QString midiPath = dir.filePath(QStringLiteral("melody.mid"));
    QVERIFY(fixtures::writeBytes(melodyPath, file));
    for (const QString &output : {scorePath, midiPath}) {
        const exportprocess::Run run = exportprocess::run(options + QStringList{melodyPath, output});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.err, QString());
    }
    const programrun::Run lint = programrun::run(
        xmllint, {"--noout", "--nonet", "--schema", QStringLiteral(TUNOVO_TEST_DATA "/musicxml-4.0/musicxml.xsd"),
                  scorePath});
    QVERIFY2(lint.exitCode == 0, qPrintable(lint.err));

    const QByteArray xml = fixtures::readBytes(scorePath);
    const musicxmlparts::Part part = musicxmlparts::readParts(xml).value(QStringLiteral("P1"));
    QCOMPARE(part.program, QString::number(program));
    QCOMPARE(part.name, partName);
    QVERIFY(xml.contains((QStringLiteral("<instrument-name>") + partName + u'<').toUtf8()));
    QCOMPARE(part.clef, clef);
    QCOMPARE(part.transpose, transpose);
    QCOMPARE(part.fifths, fifths);
    QCOMPARE(part.notes.section(u':', 0, 0), written);

    const QJsonObject midi = readMidi(midiPath);
    QCOMPARE(midi["program"].toInt(), program);
    QCOMPARE(midi["notes"].toArray().first().toArray().first().toInt(), keyOf(sounding));
}

// Each instrument on a line: its name, program, how far its part is written
// above its sound, clef, range and part name.
void TestExportInstruments::instrumentsAreListed()
{
    const exportprocess::Run run = exportprocess::run({"--instruments"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + 33);
    const auto fields = [&](const char *name) {
        for (const QString &line : lines) {
            const QStringList words = line.simplified().split(u' ');
            if (words.first() == QLatin1String(name))
                return words.join(u' ');
        }
        return QString();
    };
    QCOMPARE(fields("piano"), QStringLiteral("piano 1 0 treble 60-84 Piano"));
    QCOMPARE(fields("clarinet"), QStringLiteral("clarinet 72 +2 treble 50-82 Clarinet in B\u266d"));
    QCOMPARE(fields("viola"), QStringLiteral("viola 42 0 alto 48-76 Viola"));
    QCOMPARE(fields("glockenspiel"), QStringLiteral("glockenspiel 10 -24 treble 79-108 Glockenspiel"));
    QCOMPARE(fields("tenor"), QStringLiteral("tenor 53 +12 treble-8 48-67 Tenor"));
    QCOMPARE(fields("bass-voice"), QStringLiteral("bass-voice 53 0 bass 41-62 Bass"));
}

QTEST_GUILESS_MAIN(TestExportInstruments)
#include "test_export_instruments.moc"
