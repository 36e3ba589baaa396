// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/chords.h"
#include "export/job/melody_loading.h"
#include "export/model/score.h"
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

#include <algorithm>

using namespace exportcases;

namespace {

QByteArray melody(const char *time, const char *mode, const char *key, const QStringList &entries)
{
    return melodyFile(QLatin1String(time), QLatin1String(mode), QLatin1String(key), entries);
}

// The chords that the score of a melody file takes, by name.
QString chordsOf(const QByteArray &file)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("melody.tnf"));
    fixtures::writeBytes(path, file);
    QString error;
    QStringList warnings;
    const Score score = buildScore(loadMelodyFile(path, &error).value(), &warnings);
    QStringList names;
    for (const Chord &chord : chords::chooseChords(score))
        names.append(chords::chordName(chord, score.key));
    return names.join(u' ');
}

// The D Dorian melody in 3/4 of the chord table, which the score tests
// and the manual check in a notation program use too.
QByteArray dorianInThreeFour()
{
    return melody("3/4", "Dorian", "D",
                  {"D\t2", "F\t1", "E\t1", "G\t2", "A\t1", "C\t1", "B\t1", "A\t2", "G\t1", "F\t2", "E\t1", "D\t2"});
}

QJsonObject readMidi(const QString &path)
{
    const programrun::Run read = programrun::run(QStringLiteral("/usr/bin/python3"),
                                                 {QStringLiteral(TUNOVO_TEST_DIR "/read_midi.py"), path});
    if (read.exitCode != 0)
        qWarning("%s", qPrintable(read.err));
    return QJsonDocument::fromJson(read.out.toUtf8()).object();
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

// Each measure's chord, worked out by hand: the weight of a triad is the
// length in quarter notes of the measure's notes that belong to it, twice for
// a note struck on the first beat; ties go to degrees 1, 5, 4, 6, 2, 3, 7.
void TestExportAccompaniment::chordsFollowTheRule_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("chords");

    // Measure 2: F (2, doubled), A, G, B: Dm, F and Bdim weigh 3, G and Em 2.
    // Without the doubled F, G would win its tie with Em.
    QTest::newRow("the first beat decides")
        << melody("4/4", "Major", "C", {"C\t4", "F\t1", "A\t1", "G\t1", "B\t1", "C\t4"}) << "C F C";
    // Measure 2: A (2), E, D, rest: Am and Dm weigh 3; degree 6 comes first.
    QTest::newRow("a tie goes by the order")
        << melody("4/4", "Major", "C", {"C\t4", "A\t1", "E\t1", "D\t1", "x\t1", "C\t4"}) << "C Am C";
    // Measure 2: rest, B, A, rest: G, Em and Bdim weigh 1 (B), F, Am and Dm
    // 1 (A); degree 5 comes before degree 4.
    QTest::newRow("degree 5 before degree 4")
        << melody("4/4", "Major", "C", {"C\t4", "x\t1", "B\t1", "A\t1", "x\t1", "C\t4"}) << "C G C";
    // G (2), B, D, C: G weighs 4, C 3; the first and last measures still
    // take C, the middle one G.
    QTest::newRow("first and last measures take degree 1")
        << melody("4/4", "Major", "C", quarters({"G", "B", "D", "C", "G", "B", "D", "C", "G", "B", "D", "C"})) << "C G C";
    QTest::newRow("a first measure without degree 1's notes")
        << melody("4/4", "Major", "C", {"D\t1", "F\t1", "A\t1", "x\t1", "C\t4"}) << "Dm C";
    QTest::newRow("an empty measure keeps the chord before")
        << melody("4/4", "Major", "C", {"C\t4", "G\t1", "B\t1", "D\t1", "G\t1", "x\t4", "C\t4"}) << "C G G C";
    QTest::newRow("an empty first measure takes degree 1")
        << melody("4/4", "Major", "C", {"x\t4", "F\t1", "A\t1", "C\t1", "F\t1", "C\t4"}) << "C F C";
    QTest::newRow("an empty last measure keeps the chord before")
        << melody("4/4", "Major", "C", {"C\t4", "G\t1", "B\t1", "D\t1", "G\t1", "x\t4"}) << "C G G";
    // A note outside the scale weighs nothing: all triads tie at 0.
    QTest::newRow("a measure of a note outside the scale")
        << melody("4/4", "Major", "C", {"C\t4", "G\t1", "B\t1", "D\t1", "G\t1", "C#/Db\t4", "C\t4"})
        << "C G C C";
    // 6/8: E tied into measure 2 weighs its quarter there, not doubled (G,
    // Em and Bdim tie at 2); E tied into measure 4 weighs its half note
    // there (Em 3 against C and Am 2).
    QTest::newRow("tied notes count where they sound")
        << melody("6/8", "Major", "C",
                  {"C\t1", "G\t1", "E\t2", "B\t1", "D\t1", "A\t1", "E\t4", "B\t1", "C\t2", "x\t1"})
        << "C G Am Em C";
    // Measure 2: E, G (2), Em and C tie at 4; measure 3: A (2), C, B: Am and F
    // tie at 3; measure 4: A (2), G: Dm, F and Am tie at 4.
    QTest::newRow("D Dorian in 3/4") << dorianInThreeFour() << "Dm Em Am Dm Dm Dm";
    QTest::newRow("A Minor")
        << melody("4/4", "Minor", "A", {"A\t2", "C\t2", "E\t1", "G\t1", "B\t1", "E\t1", "D\t1", "F\t1", "A\t1", "D\t1", "A\t4"})
        << "Am Em Dm Am";
    QTest::newRow("B Locrian: the diminished triad")
        << melody("4/4", "Locrian", "B", {"B\t2", "D\t2", "F\t1", "A\t1", "C\t1", "F\t1", "B\t1", "D\t1", "F\t1", "B\t1"})
        << "Bdim F Bdim";
    QTest::newRow("Bb Major: flats in the names")
        << melody("4/4", "Major", "A#/Bb",
                  {"A#/Bb\t2", "D\t2", "D#/Eb\t1", "G\t1", "A#/Bb\t1", "D#/Eb\t1", "F\t1", "A\t1", "C\t1", "F\t1", "A#/Bb\t4"})
        << "Bb Eb F Bb";
    QTest::newRow("E Major: sharps in the names")
        << melody("4/4", "Major", "E",
                  {"E\t4", "C#/Db\t1", "E\t1", "G#/Ab\t1", "C#/Db\t1", "D#/Eb\t1", "F#/Gb\t1", "A\t1", "D#/Eb\t1", "E\t4"})
        << "E C#m D#dim E";
    // F Locrian is written with six flats: its fifth degree is Cb, not B.
    QTest::newRow("F Locrian: Cb")
        << melody("4/4", "Locrian", "F", {"F\t4", "B\t1", "D#/Eb\t1", "F#/Gb\t1", "B\t1", "F\t4"})
        << "Fdim Cb Fdim";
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
                                     << QStringList{"Dm", "Em", "Am", "Dm", "Dm", "Dm"}
                                     << "D3:3 | E3:3 | A3:3 | D3:3 | D3:3 | D3:3" << QList<int>{38, 40, 45, 38, 38, 38}
                                     << "Acoustic Bass" << "33";
    // A 5/4 measure's root: a dotted half tied to a half. Bb2 and Eb2 sound
    // at 46 and 39.
    QTest::newRow("Bb Major in 5/4")
        << melody("5/4", "Major", "A#/Bb", {"A#/Bb\t4", "D\t1", "D#/Eb\t2", "G\t2", "A#/Bb\t1", "F\t4", "x\t1"})
        << QStringList{"--chords", "--bass", "--bass-instrument", "34"} << QStringList{"Bb", "Eb", "Bb"}
        << "Bb3:3~ Bb3:2 | Eb3:3~ Eb3:2 | Bb3:3~ Bb3:2" << QList<int>{46, 39, 46} << "Electric Bass (finger)" << "34";
    // B2 and F2: 47 and 41.
    QTest::newRow("B Locrian in 4/4")
        << melody("4/4", "Locrian", "B", {"B\t2", "D\t2", "F\t1", "A\t1", "C\t1", "F\t1", "B\t1", "D\t1", "F\t1", "B\t1"})
        << QStringList{"--bass", "--chords"} << QStringList{"Bdim", "F", "Bdim"} << "B3:4 | F3:4 | B3:4"
        << QList<int>{47, 41, 47} << "Acoustic Bass" << "33";
    QTest::newRow("6/8, chords alone")
        << melody("6/8", "Major", "C", {"C\t1", "G\t1", "E\t2", "B\t1", "D\t1", "A\t1", "E\t4", "B\t1", "C\t2", "x\t1"})
        << QStringList{"--chords"} << QStringList{"C", "G", "Am", "Em", "C"} << QString() << QList<int>{} << QString()
        << QString();
    // A2: 45.
    QTest::newRow("7/4, bass alone")
        << melody("7/4", "Minor", "A", {"A\t4", "E\t2", "x\t1"}) << QStringList{"--bass"}
        << QStringList{"-"} << "A3:4~ A3:3" << QList<int>{45} << "Acoustic Bass" << "33";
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
    // Each part as "name channel program: keys | keys | ...", one group a
    // measure (a click a beat for the count-in).
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<int>("beatTicks");  // the count-in's click

    const QByteArray cMajor = melody("4/4", "Major", "C", {"C\t2", "E\t1", "G\t1", "G\t1", "B\t1", "D\t1", "G\t1", "C\t4"});
    const QString cMajorNotes = QStringLiteral("C4:2 E4:1 G4:1 | G4:1 B4:1 D4:1 G4:1 | C4:4");
    QTest::newRow("4/4, everything")
        << cMajor << QStringList{"--chords", "--bass", "--count-in"} << cMajorNotes
        << QStringList{"Chords 2 1: 48 52 55 | 55 59 62 | 48 52 55", "Bass 3 33: 36 | 43 | 36",
                       "Count-in 10 1: 76 | 77 | 77 | 77"}
        << 480;
    QTest::newRow("4/4, other instruments, no count-in")
        << cMajor << QStringList{"--bass", "--bass-instrument", "36", "--chords", "--chord-instrument", "20"}
        << cMajorNotes
        << QStringList{"Chords 2 20: 48 52 55 | 55 59 62 | 48 52 55", "Bass 3 36: 36 | 43 | 36"} << 480;
    // Clicks on the dotted quarters of 6/8 and the half notes of 2/2.
    QTest::newRow("6/8, count-in alone")
        << melody("6/8", "Major", "C", {"C\t1", "D\t1", "E\t1"}) << QStringList{"--count-in"}
        << "C4:1 D4:1 E4:1"
        << QStringList{"Count-in 10 1: 76 | 77"} << 720;
    QTest::newRow("2/2, count-in and bass")
        << melody("2/2", "Minor", "A", {"A\t4"}) << QStringList{"--count-in", "--bass"} << "A4:4"
        << QStringList{"Bass 3 33: 45", "Count-in 10 1: 76 | 77"} << 960;
    QTest::newRow("3/4, D Dorian")
        << dorianInThreeFour() << QStringList{"--count-in", "--chords"}
        << "D4:2 F4:1 | E4:1 G4:2 | A4:1 C5:1 B4:1 | A4:2 G4:1 | F4:2 E4:1 | D4:2 r1"
        << QStringList{"Chords 2 1: 50 53 57 | 52 55 59 | 57 60 64 | 50 53 57 | 50 53 57 | 50 53 57",
                       "Count-in 10 1: 76 | 77 | 77"}
        << 480;
}

// Read back by an independent reader: each part on its channel with its
// program, block chords and bass roots held for whole measures behind the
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
            QCOMPARE(groups.size(), measures);
            const int velocity = heading[0] == u"Chords" ? 64 : 72;
            for (int measure = 0; measure < measures; ++measure) {
                for (const QString &key : groups[measure].split(u' ', Qt::SkipEmptyParts))
                    expected.append(QJsonArray{key.toInt(), leadIn + measure * measureTicks, measureTicks, velocity});
            }
        }
        QCOMPARE(sortedNotes(part["notes"].toArray()), sortedNotes(expected));
    }
    // Every track ends at the last bar line, after the count-in.
    for (const QJsonValue &end : arranged["ends"].toArray())
        QCOMPARE(end.toInt(), leadIn + measures * measureTicks);
}

QTEST_GUILESS_MAIN(TestExportAccompaniment)
#include "test_export_accompaniment.moc"
