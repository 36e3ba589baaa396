// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/chords.h"
#include "export/job/melody_loading.h"
#include "export/model/score.h"
#include "support/export_cases.h"
#include "support/export_process.h"
#include "support/midi_reading.h"
#include "support/musicxml_parts.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace exportcases;
using midireading::readMidi;

namespace {

QByteArray melody(const char *time, const char *mode, const char *key, const QStringList &entries)
{
    return melodyFile(QLatin1String(time), QLatin1String(mode), QLatin1String(key), entries);
}

// The chord symbols that the score of a melody file takes, by name and
// place: "G@2:3" is G from the third quarter of measure 2.
QString chordsOf(const QByteArray &file, const HarmonyOptions &options = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("melody.tnf"));
    fixtures::writeBytes(path, file);
    QString error;
    QStringList warnings;
    const Score score = buildScore(loadMelodyFile(path, &error).value(), &warnings);
    const int measure = score.time.eighths();
    QStringList names;
    for (const PlacedChord &placed : chords::chooseChords(score, options)) {
        if (placed.symbol)
            names.append(QStringLiteral("%1@%2:%3")
                             .arg(chords::chordName(placed.chord, score.key))
                             .arg(placed.onset / measure + 1)
                             .arg((placed.onset % measure) / double(kEighthsPerQuarter) + 1));
    }
    return names.join(u' ');
}

// The D Dorian melody in 3/4 of the chord table, which the score tests
// and the manual check in a notation program use too.
QByteArray dorianInThreeFour()
{
    return melody("3/4", "Dorian", "D",
                  {"D\t2", "F\t1", "E\t1", "G\t2", "A\t1", "C\t1", "B\t1", "A\t2", "G\t1", "F\t2", "E\t1", "D\t2"});
}

// Notes as [key, onset, length, velocity], in order of onset, then key.
QJsonArray sortedNotes(const QJsonArray &notes)
{
    QList<QJsonValue> list(notes.begin(), notes.end());
    std::sort(list.begin(), list.end(), [](const QJsonValue &a, const QJsonValue &b) {
        const QJsonArray x = a.toArray(), y = b.toArray();
        return std::make_pair(x[1].toInt(), x[0].toInt()) < std::make_pair(y[1].toInt(), y[0].toInt());
    });
    QJsonArray sorted;
    for (const QJsonValue &note : list)
        sorted.append(note);
    return sorted;
}

}  // namespace

class TestExportAccompaniment : public QObject {
    Q_OBJECT

private slots:
    void chordsFollowTheRule_data();
    void chordsFollowTheRule();
    void scoreHoldsChordSymbolsAndBass_data();
    void scoreHoldsChordSymbolsAndBass();
    void midiHoldsChordsBassAndCountIn_data();
    void midiHoldsChordsBassAndCountIn();
};

// The chords worked out by hand. 4/4 takes a chord for each half, 5/4 for
// 3 + 2 quarters, 7/4 for 4 + 3, other meters one a measure. A triad weighs
// the length in eighth notes of the part's notes that belong to it, twice
// for a note struck at the part's start; the diminished triad is never
// chosen; ties go by the mode's order (Major: I V IV vi ii iii). The first
// part and the part where the last note starts take the tonic if it weighs
// anything there; a silent part keeps the chord before. Only a change of
// chord writes a symbol.
void TestExportAccompaniment::chordsFollowTheRule_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("chords");

    // 2:1 F (struck, 4) B (2): F and Dm weigh 4, G and Em 2; counted once,
    // F would tie with G, and V comes before IV. 2:3 G (4) D (2): G 6. 1:3
    // is C's held half: C, F and Am weigh 4, C first, no new symbol.
    QTest::newRow("the part's first note counts twice")
        << melody("4/4", "Major", "C", {"C\t4", "F\t1", "B\t1", "G\t1", "D\t1", "C\t4"}) << "C@1:1 F@2:1 G@2:3 C@3:1";
    // 2:1 A (4) E (2): Am 6. 2:3 D (4) and a rest: Dm and G weigh 4, V
    // before ii.
    QTest::newRow("a tie goes by the order")
        << melody("4/4", "Major", "C", {"C\t4", "A\t1", "E\t1", "D\t1", "x\t1", "C\t4"}) << "C@1:1 Am@2:1 G@2:3 C@3:1";
    // 2:1 a rest, then B: G and Em weigh 2, V before iii. 2:3 A (4): Dm, F
    // and Am weigh 4, IV first.
    QTest::newRow("V before iii, IV before vi and ii")
        << melody("4/4", "Major", "C", {"C\t4", "x\t1", "B\t1", "A\t1", "x\t1", "C\t4"}) << "C@1:1 G@2:1 F@2:3 C@3:1";
    // Each half is G (4) B (2), weighing G and Em 6, C 4; or D (4) C (2),
    // weighing G and Dm 4, C 2. The first half and the half of the last
    // note take C.
    QTest::newRow("the first part and the last note's part take the tonic")
        << melody("4/4", "Major", "C", quarters({"G", "B", "D", "C", "G", "B", "D", "C", "G", "B", "D", "C"}))
        << "C@1:1 G@1:3 C@3:3";
    // 1:1 D (4) F (2): Dm 6, G 4, no C. 1:3 A (4): Dm, F and Am 4, IV first.
    QTest::newRow("a first part without the tonic's notes")
        << melody("4/4", "Major", "C", {"D\t1", "F\t1", "A\t1", "x\t1", "C\t4"}) << "Dm@1:1 F@1:3 C@2:1";
    QTest::newRow("an empty measure keeps the chord before")
        << melody("4/4", "Major", "C", {"C\t4", "G\t1", "B\t1", "D\t1", "G\t1", "x\t4", "C\t4"}) << "C@1:1 G@2:1 C@4:1";
    // 2:1 F (4) A (2): F and Dm 6, IV first. 2:3 C (4) F (2): F 6.
    QTest::newRow("an empty first measure takes the tonic")
        << melody("4/4", "Major", "C", {"x\t4", "F\t1", "A\t1", "C\t1", "F\t1", "C\t4"}) << "C@1:1 F@2:1 C@3:1";
    // The last note, G, starts at 2:4: its half takes C (G weighs 2 there),
    // and the empty measure after keeps it.
    QTest::newRow("an empty last measure keeps the chord before")
        << melody("4/4", "Major", "C", {"C\t4", "G\t1", "B\t1", "D\t1", "G\t1", "x\t4"}) << "C@1:1 G@2:1 C@2:3";
    // A note outside the scale weighs nothing: all triads tie at 0 and the
    // tonic comes first.
    QTest::newRow("a measure of a note outside the scale")
        << melody("4/4", "Major", "C", {"C\t4", "G\t1", "B\t1", "D\t1", "G\t1", "C#/Db\t4", "C\t4"})
        << "C@1:1 G@2:1 C@3:1";
    // 6/8, a chord a measure: E tied into measure 2 weighs its quarter there,
    // not doubled (G and Em tie at 4, V first); E tied into measure 4 weighs
    // its half note there (Em 6 against C and Am 4).
    QTest::newRow("tied notes count where they sound")
        << melody("6/8", "Major", "C",
                  {"C\t1", "G\t1", "E\t2", "B\t1", "D\t1", "A\t1", "E\t4", "B\t1", "C\t2", "x\t1"})
        << "C@1:1 G@2:1 Am@3:1 Em@4:1 C@5:1";
    // Dorian's order: i IV bVII ii v bIII. Measure 2: E (4) G (4): Em and C
    // weigh 8, bVII before ii; measure 3: A (4) C B: Am and F weigh 6, v
    // before bIII; measures 4 and 5: Dm ties with F (and Am), i first.
    QTest::newRow("D Dorian in 3/4") << dorianInThreeFour() << "Dm@1:1 C@2:1 Am@3:1 Dm@4:1";
    // Minor's order: i iv bVII bVI v bIII. 2:1 E (4) G (2): Em and C weigh
    // 6, v before bIII; 3:1 D (4) F: Dm 6; 3:3 A (4) D: Dm 6, Am and F 4.
    QTest::newRow("A Minor")
        << melody("4/4", "Minor", "A", {"A\t2", "C\t2", "E\t1", "G\t1", "B\t1", "E\t1", "D\t1", "F\t1", "A\t1", "D\t1", "A\t4"})
        << "Am@1:1 Em@2:1 Dm@3:1 Am@4:1";
    // Locrian's order: bII iv bVI bvii biii bV; its diminished tonic only
    // at the ends. 1:3 D (8): G and Dm weigh 8, bVI first. 2:1 F (4) A:
    // Dm and F 6, biii first. 2:3 C (4) F: F 6. 3:1 B (4) D: G 6. The last
    // note's half, F (4) B, takes the tonic.
    QTest::newRow("B Locrian: the diminished tonic at the ends")
        << melody("4/4", "Locrian", "B", {"B\t2", "D\t2", "F\t1", "A\t1", "C\t1", "F\t1", "B\t1", "D\t1", "F\t1", "B\t1"})
        << "Bdim@1:1 G@1:3 Dm@2:1 F@2:3 G@3:1 Bdim@3:3";
    // 2:1 Eb (4) G: Eb and Cm 6, IV first. 2:3 Bb (4) Eb: Eb 6. 3:1 F (4)
    // A: F and Dm 6, V first. 3:3 C (4) F: F 6.
    QTest::newRow("Bb Major: flats in the names")
        << melody("4/4", "Major", "A#/Bb",
                  {"A#/Bb\t2", "D\t2", "D#/Eb\t1", "G\t1", "A#/Bb\t1", "D#/Eb\t1", "F\t1", "A\t1", "C\t1", "F\t1", "A#/Bb\t4"})
        << "Bb@1:1 Eb@2:1 F@3:1 Bb@4:1";
    // 2:1 C# (4) E: A and C#m 6, IV first. 2:3 G# (4) C#: C#m 6. 3:1 D#
    // (4) F#: B 6. 3:3 A (4) D#: A and F#m 4, IV first, never D#dim.
    QTest::newRow("E Major: sharps in the names")
        << melody("4/4", "Major", "E",
                  {"E\t4", "C#/Db\t1", "E\t1", "G#/Ab\t1", "C#/Db\t1", "D#/Eb\t1", "F#/Gb\t1", "A\t1", "D#/Eb\t1", "E\t4"})
        << "E@1:1 A@2:1 C#m@2:3 B@3:1 A@3:3 E@4:1";
    // F Locrian is written with six flats: its fifth degree is Cb, not B.
    // The held F's halves: Bbm and Db weigh 4, iv first. 2:1 Cb (4) Eb: Abm
    // and Cb 6, biii first. 2:3 Gb (4) Cb: Cb 6.
    QTest::newRow("F Locrian: Cb")
        << melody("4/4", "Locrian", "F", {"F\t4", "B\t1", "D#/Eb\t1", "F#/Gb\t1", "B\t1", "F\t4"})
        << "Fdim@1:1 Bbm@1:3 Abm@2:1 Cb@2:3 Fdim@3:1 Bbm@3:3";
    // 5/4 in 3 + 2 quarters, 7/4 in 4 + 3: the D struck at the second
    // part's start makes G and Dm weigh alike, V first.
    QTest::newRow("5/4 in 3 + 2")
        << melody("5/4", "Major", "C", {"C\t2", "E\t1", "D\t2", "C\t4", "x\t1"}) << "C@1:1 G@1:4 C@2:1";
    QTest::newRow("7/4 in 4 + 3")
        << melody("7/4", "Major", "C", {"C\t4", "D\t2", "D\t1", "C\t4", "x\t2", "x\t1"}) << "C@1:1 G@1:5 C@2:1";
    QTest::newRow("2/4 a chord a measure")
        << melody("2/4", "Major", "C", {"C\t1", "D\t1", "C\t2"}) << "C@1:1";
    QTest::newRow("2/2 a chord a measure")
        << melody("2/2", "Major", "C", {"C\t2", "D\t2", "D\t4", "C\t4"}) << "C@1:1 G@2:1 C@3:1";
}

void TestExportAccompaniment::chordsFollowTheRule()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, chords);
    QCOMPARE(chordsOf(file), chords);
}

void TestExportAccompaniment::scoreHoldsChordSymbolsAndBass_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("chords");
    // The bass part as written, an octave above its sound, and the keys it
    // sounds at in MIDI, a measure each.
    QTest::addColumn<QString>("bassNotes");
    QTest::addColumn<QList<int>>("bassKeys");
    QTest::addColumn<QString>("bassInstrument");
    QTest::addColumn<QString>("bassProgram");

    // Written D3 E3 A3, sounding D2 E2 A2 (MIDI 38, 40, 45).
    QTest::newRow("D Dorian in 3/4") << dorianInThreeFour() << QStringList{"--chords", "--bass"}
                                     << QStringList{"Dm", "C", "Am", "Dm", "-", "-"}
                                     << "D3:3 | C3:3 | A3:3 | D3:3 | D3:3 | D3:3" << QList<int>{38, 36, 45, 38, 38, 38}
                                     << "Acoustic Bass" << "33";
    // 5/4's parts of 3 and 2 quarters each strike the root: a dotted half
    // and a half. Bb2 and Eb2 sound at 46 and 39. The chords are worked out
    // in the 5/4 rows below.
    const QByteArray bbMajor =
        melody("5/4", "Major", "A#/Bb", {"A#/Bb\t4", "D\t1", "D#/Eb\t2", "G\t2", "A#/Bb\t1", "F\t4", "x\t1"});
    QTest::newRow("Bb Major in 5/4")
        << bbMajor << QStringList{"--chords", "--bass", "--bass-instrument", "34"} << QStringList{"Bb", "Eb", "Bb"}
        << "Bb3:3 Bb3:2 | Eb3:3 Eb3:2 | Bb3:3 Bb3:2" << QList<int>{46, 46, 39, 39, 46, 46} << "Electric Bass (finger)"
        << "34";
    // The root for the first half, rounded up, of each part's beats, then
    // the fifth: F2 (41) below Bb2, Bb2 (46) above Eb2 (39).
    QTest::newRow("Bb Major in 5/4, root and fifth")
        << bbMajor << QStringList{"--bass", "--bass-style", "root-fifth"} << QStringList{"-", "-", "-"}
        << "Bb3:2 F3:1 Bb3:1 F3:1 | Eb3:2 Bb3:1 Eb3:1 Bb3:1 | Bb3:2 F3:1 Bb3:1 F3:1"
        << QList<int>{46, 41, 46, 41, 39, 46, 39, 46, 46, 41, 46, 41} << "Acoustic Bass" << "33";
    // The chords of the table's B Locrian row: B2 G2 | D2 F2 | G2 B2, at 47
    // 43 | 38 41 | 43 47.
    QTest::newRow("B Locrian in 4/4")
        << melody("4/4", "Locrian", "B", {"B\t2", "D\t2", "F\t1", "A\t1", "C\t1", "F\t1", "B\t1", "D\t1", "F\t1", "B\t1"})
        << QStringList{"--bass", "--chords"} << QStringList{"Bdim G", "Dm F", "G Bdim"} << "B3:2 G3:2 | D3:2 F3:2 | G3:2 B3:2"
        << QList<int>{47, 43, 38, 41, 43, 47} << "Acoustic Bass" << "33";
    // Every kind of seventh chord: Locrian's tonic Bm7b5, then A alone
    // weighs Am (bvii) most; E alone ties C (bII, first) with Em and Am,
    // and C has no C in the melody to keep it a triad; D alone ties G (bVI)
    // with Dm (biii). The held B's half: Em and G weigh 4, iv first.
    QTest::newRow("B Locrian, sevenths")
        << melody("4/4", "Locrian", "B", {"B\t2", "A\t2", "E\t2", "D\t2", "B\t4"})
        << QStringList{"--chords", "--sevenths", "--bass"} << QStringList{"Bm7b5 Am7", "Cmaj7 G7", "Bm7b5 Em7"}
        << "B3:2 A3:2 | C3:2 G3:2 | B3:2 E3:2" << QList<int>{47, 45, 36, 43, 47, 40} << "Acoustic Bass" << "33";
    QTest::newRow("6/8, chords alone")
        << melody("6/8", "Major", "C", {"C\t1", "G\t1", "E\t2", "B\t1", "D\t1", "A\t1", "E\t4", "B\t1", "C\t2", "x\t1"})
        << QStringList{"--chords"} << QStringList{"C", "G", "Am", "Em", "C"} << QString() << QList<int>{} << QString()
        << QString();
    // The syncopated half note A over the middle of measure 2 is not split:
    // the symbol C of the second half sits on it, a quarter after its start
    // (the places are the harmony table's).
    QTest::newRow("a symbol inside a note")
        << melody("4/4", "Major", "C", {"C\t4", "F\t1", "A\t2", "G\t1", "C\t4"}) << QStringList{"--chords"}
        << QStringList{"C", "F C", "-"} << QString() << QList<int>{} << QString() << QString();
    // A2: 45, struck again at the start of the 4 + 3 quarters' second part.
    QTest::newRow("7/4, bass alone")
        << melody("7/4", "Minor", "A", {"A\t4", "E\t2", "x\t1"}) << QStringList{"--bass"}
        << QStringList{"-"} << "A3:4 A3:3" << QList<int>{45, 45} << "Acoustic Bass" << "33";
    // The fifth from beat 2 of 2, the beat a dotted quarter in 6/8 and a half
    // in 2/2: F2 (41) takes C2 (36) below, E2 (40) B2 (47) above.
    QTest::newRow("6/8, root and fifth")
        << melody("6/8", "Major", "F", {"F\t2", "F\t1"}) << QStringList{"--bass", "--bass-style", "root-fifth"}
        << QStringList{"-"} << "F3:1.5 C3:1.5" << QList<int>{41, 36} << "Acoustic Bass" << "33";
    QTest::newRow("2/2, root and fifth")
        << melody("2/2", "Major", "E", {"E\t4"}) << QStringList{"--bass", "--bass-style", "root-fifth"}
        << QStringList{"-"} << "E3:2 B3:2" << QList<int>{40, 47} << "Acoustic Bass" << "33";
}

// The score written by the program validates against the MusicXML schema;
// its chord symbols and its bass part read back as the table says: "Bass",
// in the bass clef, written an octave above the keys that MIDI plays.
void TestExportAccompaniment::scoreHoldsChordSymbolsAndBass()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(QStringList, chords);
    QFETCH(QString, bassNotes);
    QFETCH(QList<int>, bassKeys);
    QFETCH(QString, bassInstrument);
    QFETCH(QString, bassProgram);

    const QString schema = QStringLiteral(TUNOVO_TEST_DATA "/musicxml-4.0/musicxml.xsd");
    QVERIFY2(QFileInfo::exists(schema), qPrintable(schema));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    QVERIFY2(!xmllint.isEmpty(), "xmllint is missing (Debian package libxml2-utils)");

    QTemporaryDir dir;
    const QString melodyPath = dir.filePath(QStringLiteral("melody.tnf"));
    const QString scorePath = dir.filePath(QStringLiteral("melody.musicxml"));
    QVERIFY(fixtures::writeBytes(melodyPath, file));
    const exportprocess::Run run = exportprocess::run(options + QStringList{melodyPath, scorePath});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.err, QString());
    const programrun::Run lint = programrun::run(xmllint, {"--noout", "--nonet", "--schema", schema, scorePath});
    QVERIFY2(lint.exitCode == 0, qPrintable(lint.err));

    const QMap<QString, musicxmlparts::Part> parts = musicxmlparts::readParts(fixtures::readBytes(scorePath));
    const musicxmlparts::Part melodyPart = parts.value(QStringLiteral("P1"));
    QCOMPARE(melodyPart.chords, chords);
    QVERIFY(melodyPart.chordsFirst);
    QCOMPARE(parts.contains(QStringLiteral("P2")), !bassNotes.isEmpty());
    if (bassNotes.isEmpty())
        return;
    const musicxmlparts::Part bass = parts.value(QStringLiteral("P2"));
    QCOMPARE(bass.notes, bassNotes);
    QCOMPARE(bass.clef, QStringLiteral("F4"));
    QCOMPARE(bass.transpose, QStringLiteral("0 0 -1"));
    QCOMPARE(bass.fifths, melodyPart.fifths);
    QCOMPARE(bass.name, QStringLiteral("Bass"));
    const QString instrumentName = QStringLiteral("<instrument-name>%1<").arg(bassInstrument);
    QVERIFY(fixtures::readBytes(scorePath).contains(instrumentName.toUtf8()));
    QCOMPARE(bass.program, bassProgram);
    QCOMPARE(bass.channel, QStringLiteral("3"));
    QCOMPARE(bass.chords.filter(QStringLiteral("-")).size(), bass.chords.size());

    const QString midiPath = dir.filePath(QStringLiteral("melody.mid"));
    QCOMPARE(exportprocess::run(options + QStringList{melodyPath, midiPath}).exitCode, 0);
    const QJsonArray midiParts = readMidi(midiPath)["parts"].toArray();
    QList<int> sounding;
    for (const QJsonValue &part : midiParts) {
        if (part.toObject()["name"].toString() != u"Bass")
            continue;
        for (const QJsonValue &note : sortedNotes(part.toObject()["notes"].toArray()))
            sounding.append(note.toArray().first().toInt());
    }
    QCOMPARE(sounding, bassKeys);
}

void TestExportAccompaniment::midiHoldsChordsBassAndCountIn_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("options");
    // The melody as exportcases::notesText writes it, to its last bar line.
    QTest::addColumn<QString>("melody");
    // Each part as "name channel program: keys/quarters | ...", one group a
    // stroke, each group following the one before; for the count-in a key a
    // click, one a beat.
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<int>("beatTicks");  // the count-in's click

    // Halves: C, C, G, G, C, C. The first chord in root position from C3;
    // G's close position with its top nearest G3 is D3 G3 B3, C's nearest
    // B3 is E3 G3 C4.
    const QByteArray cMajor = melody("4/4", "Major", "C", {"C\t2", "E\t1", "G\t1", "G\t1", "B\t1", "D\t1", "G\t1", "C\t4"});
    const QString cMajorNotes = QStringLiteral("C4:2 E4:1 G4:1 | G4:1 B4:1 D4:1 G4:1 | C4:4");
    const QString cMajorChords =
        QStringLiteral("48 52 55/2 | 48 52 55/2 | 50 55 59/2 | 50 55 59/2 | 52 55 60/2 | 52 55 60/2");
    QTest::newRow("4/4, everything")
        << cMajor << QStringList{"--chords", "--bass", "--count-in"} << cMajorNotes
        << QStringList{"Chords 2 1: " + cMajorChords, "Bass 3 33: 36/2 | 36/2 | 43/2 | 43/2 | 36/2 | 36/2",
                       "Count-in 10 1: 76 | 77 | 77 | 77"}
        << 480;
    QTest::newRow("4/4, other instruments, no count-in")
        << cMajor << QStringList{"--bass", "--bass-instrument", "36", "--chords", "--chord-instrument", "20"}
        << cMajorNotes
        << QStringList{"Chords 2 20: " + cMajorChords, "Bass 3 36: 36/2 | 36/2 | 43/2 | 43/2 | 36/2 | 36/2"} << 480;
    // Clicks on the dotted quarters of 6/8 and the half notes of 2/2.
    QTest::newRow("6/8, count-in alone")
        << melody("6/8", "Major", "C", {"C\t1", "D\t1", "E\t1"}) << QStringList{"--count-in"}
        << "C4:1 D4:1 E4:1"
        << QStringList{"Count-in 10 1: 76 | 77"} << 720;
    QTest::newRow("2/2, count-in and bass")
        << melody("2/2", "Minor", "A", {"A\t4"}) << QStringList{"--count-in", "--bass"} << "A4:4"
        << QStringList{"Bass 3 33: 45/4", "Count-in 10 1: 76 | 77"} << 960;
    // Dm C Am Dm Dm Dm: Dm from D3; C with its top nearest A3 is C3 E3 G3,
    // Am nearest G3 is C3 E3 A3, Dm nearest A3 is D3 F3 A3.
    QTest::newRow("3/4, D Dorian")
        << dorianInThreeFour() << QStringList{"--count-in", "--chords"}
        << "D4:2 F4:1 | E4:1 G4:2 | A4:1 C5:1 B4:1 | A4:2 G4:1 | F4:2 E4:1 | D4:2 r1"
        << QStringList{"Chords 2 1: 50 53 57/3 | 48 52 55/3 | 48 52 57/3 | 50 53 57/3 | 50 53 57/3 | 50 53 57/3",
                       "Count-in 10 1: 76 | 77 | 77"}
        << 480;
}

// Read back by an independent reader: each part on its channel with its
// program, block chords and bass notes struck as the table says behind the
// count-in, clicks a beat long, and the melody moved by the count-in.
void TestExportAccompaniment::midiHoldsChordsBassAndCountIn()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(QString, melody);
    QFETCH(QStringList, parts);
    QFETCH(int, beatTicks);

    QTemporaryDir dir;
    const QString melodyPath = dir.filePath(QStringLiteral("melody.tnf"));
    QVERIFY(fixtures::writeBytes(melodyPath, file));
    const QString arrangedPath = dir.filePath(QStringLiteral("arranged.mid"));
    const exportprocess::Run run = exportprocess::run(options + QStringList{melodyPath, arrangedPath});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QJsonObject arranged = readMidi(arrangedPath);

    const QJsonArray time = arranged["time"].toArray();
    const QString timeText = QStringLiteral("%1/%2").arg(time[0].toInt()).arg(time[1].toInt());
    const int measureTicks = time[0].toInt() * 4 * 480 / time[1].toInt();
    const bool countIn = options.contains(QStringLiteral("--count-in"));
    const int leadIn = countIn ? measureTicks : 0;
    const QJsonArray read = arranged["parts"].toArray();
    QCOMPARE(read.size(), 1 + parts.size());

    // The melody: the notes of the table, a measure later behind a count-in.
    double end = 0;
    QJsonArray expectedMelody;
    for (const HeardNote &note : heardNotes(melody, timeText, &end))
        expectedMelody.append(QJsonArray{note.key, leadIn + qRound(note.onset * 480), qRound(note.length * 480), 80});
    QCOMPARE(read[0].toObject()["notes"].toArray(), expectedMelody);
    QCOMPARE(read[0].toObject()["channels"].toArray(), QJsonArray{1});

    const int measures = qRound(end * 480) / measureTicks;
    for (int i = 0; i < parts.size(); ++i) {
        const QStringList heading = parts[i].section(u':', 0, 0).split(u' ');
        const QStringList groups = parts[i].section(u':', 1).split(u'|');
        const QJsonObject part = read[i + 1].toObject();
        QCOMPARE(part["name"].toString(), heading[0]);
        QCOMPARE(part["channels"].toArray(), QJsonArray{heading[1].toInt()});
        QCOMPARE(part["program"].toInt(), heading[2].toInt());
        QJsonArray expected;
        if (heading[0] == u"Count-in") {
            for (int beat = 0; beat < groups.size(); ++beat)
                expected.append(QJsonArray{groups[beat].trimmed().toInt(), beat * beatTicks, beatTicks, 80});
        } else {
            const int velocity = heading[0] == u"Chords" ? 64 : 72;
            int onset = leadIn;
            for (const QString &group : groups) {
                const int length = qRound(group.section(u'/', 1).toDouble() * 480);
                for (const QString &key : group.section(u'/', 0, 0).split(u' ', Qt::SkipEmptyParts))
                    expected.append(QJsonArray{key.toInt(), onset, length, velocity});
                onset += length;
            }
            QCOMPARE(onset, leadIn + measures * measureTicks);
        }
        QCOMPARE(sortedNotes(part["notes"].toArray()), sortedNotes(expected));
    }
    // Every track ends at the last bar line, after the count-in.
    for (const QJsonValue &end : arranged["ends"].toArray())
        QCOMPARE(end.toInt(), leadIn + measures * measureTicks);
}

QTEST_GUILESS_MAIN(TestExportAccompaniment)
#include "test_export_accompaniment.moc"
