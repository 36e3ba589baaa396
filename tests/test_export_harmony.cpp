// SPDX-License-Identifier: GPL-3.0-or-later
// The harmony a player hears and reads, worked out by hand: the chord
// symbols and their places in the score, the chords' voicing and the bass
// in MIDI.
#include "support/export_cases.h"
#include "support/export_process.h"
#include "support/midi_reading.h"
#include "support/musicxml_parts.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace exportcases;

namespace {

QByteArray melody(const char *time, const char *mode, const char *key, const QStringList &entries)
{
    return melodyFile(QLatin1String(time), QLatin1String(mode), QLatin1String(key), entries);
}

// A MIDI part's strokes: the keys struck together, lowest first, and their
// length in quarter notes, "48 52 55/2 | 50 55 59/2", in order.
QString strokesOf(const QJsonArray &parts, const QString &name)
{
    std::map<int, std::pair<QStringList, int>> strokes;  // by onset: keys and length in ticks
    for (const QJsonValue &part : parts) {
        if (part.toObject()["name"].toString() != name)
            continue;
        for (const QJsonValue &value : part.toObject()["notes"].toArray()) {
            const QJsonArray note = value.toArray();
            auto &stroke = strokes[note[1].toInt()];
            stroke.first.append(QString::number(note[0].toInt()));
            stroke.second = note[2].toInt();
        }
    }
    QStringList groups;
    for (auto &[onset, stroke] : strokes) {
        std::sort(stroke.first.begin(), stroke.first.end(),
                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        groups.append(stroke.first.join(u' ') + u'/' + QString::number(stroke.second / 480.0));
    }
    return groups.join(QStringLiteral(" | "));
}

}  // namespace

class TestExportHarmony : public QObject {
    Q_OBJECT

private slots:
    void harmonyIsAsWorkedOut_data();
    void harmonyIsAsWorkedOut();
    void helpListsTheHarmonyOptions();
};

// Each row: a melody, the options, the chord symbols at their places
// (measure:quarter), and where they matter the chord keys and bass keys of
// each stroke ("keys/quarters"). Weights are in eighth notes, a note struck
// at its part's start counting twice.
void TestExportHarmony::harmonyIsAsWorkedOut_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("symbols");
    QTest::addColumn<QString>("chordKeys");  // empty: not compared
    QTest::addColumn<QString>("bassKeys");   // empty: not compared

    // The cadence. 2:1 D (8) weighs G and Dm 8, V first; the last note's
    // half takes C. C3 E3 G3 twice; G's close position with its top
    // nearest G3 is D3 G3 B3 (B3 is 4 away, D4 7); C's nearest B3 is E3 G3
    // C4 (C4 is 1 away, G3 4).
    QTest::newRow("C | D C: the cadence")
        << melody("4/4", "Major", "C", {"C\t4", "D\t2", "C\t2"}) << QStringList{"--chords", "--bass"}
        << "C@1:1 G@2:1 C@2:3" << "48 52 55/2 | 48 52 55/2 | 50 55 59/2 | 52 55 60/2" << "36/2 | 36/2 | 43/2 | 36/2";
    // B alone weighs G (IV) and Em (ii) 8: IV comes first in Dorian. The
    // silent half keeps G.
    QTest::newRow("D Dorian: a lone B takes IV")
        << melody("4/4", "Dorian", "D", {"D\t4", "B\t2", "x\t2", "D\t4"}) << QStringList{"--chords"}
        << "Dm@1:1 G@2:1 Dm@3:1" << QString() << QString();
    // 1:1 B (4) D (2): G 6 (Bdim too, never chosen), Em 4, Dm 2, no C.
    // 1:3 F (8): F and Dm 8, IV first.
    QTest::newRow("B D F: G then F, never Bdim")
        << melody("4/4", "Major", "C", {"B\t1", "D\t1", "F\t2"}) << QStringList{"--chords"} << "G@1:1 F@1:3"
        << QString() << QString();
    // 1:3 E (4) B (2): Em 6, Am and C 4.
    QTest::newRow("A Minor: Am Em | Am")
        << melody("4/4", "Minor", "A", {"A\t2", "E\t1", "B\t1", "A\t4"}) << QStringList{"--chords"}
        << "Am@1:1 Em@1:3 Am@2:1" << QString() << QString();
    // Without G in the half, Em becomes E: A3 C4 E4, then G#3 B3 E4 (top
    // E4 stays), A3 C4 E4.
    QTest::newRow("--harmonic-minor: Am E | Am")
        << melody("4/4", "Minor", "A", {"A\t2", "E\t1", "B\t1", "A\t4"}) << QStringList{"--chords", "--harmonic-minor"}
        << "Am@1:1 E@1:3 Am@2:1" << "57 60 64/2 | 56 59 64/2 | 57 60 64/2 | 57 60 64/2" << QString();
    // E (4) G (2): Em and C weigh 6, v before bIII; the melody's G keeps it
    // minor.
    QTest::newRow("--harmonic-minor beside G stays Em")
        << melody("4/4", "Minor", "A", {"A\t2", "E\t1", "G\t1", "A\t4"}) << QStringList{"--chords", "--harmonic-minor"}
        << "Am@1:1 Em@1:3 Am@2:1" << QString() << QString();
    // E alone: C first among C, Em and Am; G alone: C first; D: G before
    // Dm; B, the last note: no C, G first. C3 E3 G3 B3, then G7's close
    // position with its top on B3: D3 F3 G3 B3.
    QTest::newRow("--sevenths: E G | D B")
        << melody("4/4", "Major", "C", {"E\t2", "G\t2", "D\t2", "B\t2"}) << QStringList{"--chords", "--sevenths"}
        << "Cmaj7@1:1 G7@2:1" << "48 52 55 59/2 | 48 52 55 59/2 | 50 53 55 59/2 | 50 53 55 59/2" << QString();
    // The melody's C keeps the first half a triad; Cmaj7's top nearest G3
    // is B3 (4 away; C4 5).
    QTest::newRow("--sevenths: C then Cmaj7")
        << melody("4/4", "Major", "C", {"C\t2", "E\t2"}) << QStringList{"--chords", "--sevenths"}
        << "C@1:1 Cmaj7@1:3" << "48 52 55/2 | 48 52 55 59/2" << QString();
    // Sevenths reach B4: Bm7b5 from B3 ends on A4; Am7 keeps that top (C4 E4
    // G4 A4); Em7 has tops G4 and B4, both 2 away: the lower.
    QTest::newRow("--sevenths up to B4, the lower on a tie")
        << melody("4/4", "Locrian", "B", {"B\t2", "A\t2", "B\t4"}) << QStringList{"--chords", "--sevenths"}
        << "Bm7b5@1:1 Am7@1:3 Bm7b5@2:1 Em7@2:3" << "59 62 65 69/2 | 60 64 67 69/2 | 59 62 65 69/2 | 59 62 64 67/2"
        << QString();
    // 2:3 A (tied on from 2:2) and G weigh every triad 2 or nothing: C
    // first, its symbol in the middle of the syncopated half note.
    QTest::newRow("a symbol inside a note")
        << melody("4/4", "Major", "C", {"C\t4", "F\t1", "A\t2", "G\t1", "C\t4"}) << QStringList{"--chords"}
        << "C@1:1 F@2:1 C@2:3" << QString() << QString();
    // The root for beats 1 and 2 of 3, the fifth from beat 3: C2 G2.
    QTest::newRow("root and fifth in 3/4")
        << melody("3/4", "Major", "C", {"C\t2", "C\t1"}) << QStringList{"--chords", "--bass", "--bass-style", "root-fifth"}
        << "C@1:1" << QString() << "36/2 | 43/1";
    // Each half of two beats: the root, then the fifth from beat 2; A2 is
    // above E2, so the fifth lies below.
    QTest::newRow("root and fifth in 4/4 A Minor")
        << melody("4/4", "Minor", "A", {"A\t4"}) << QStringList{"--chords", "--bass", "--bass-style", "root-fifth"}
        << "Am@1:1" << QString() << "45/1 | 40/1 | 45/1 | 40/1";
}

void TestExportHarmony::harmonyIsAsWorkedOut()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(QString, symbols);
    QFETCH(QString, chordKeys);
    QFETCH(QString, bassKeys);

    QTemporaryDir dir;
    const QString melodyPath = dir.filePath(QStringLiteral("melody.tnf"));
    QVERIFY(fixtures::writeBytes(melodyPath, file));
    const QString scorePath = dir.filePath(QStringLiteral("melody.musicxml"));
    const exportprocess::Run written = exportprocess::run(options + QStringList{melodyPath, scorePath});
    QVERIFY2(written.exitCode == 0, qPrintable(written.err));
    const musicxmlparts::Part part = musicxmlparts::readParts(fixtures::readBytes(scorePath)).value("P1");
    QCOMPARE(part.symbols.join(u' '), symbols);
    QVERIFY(part.chordsFirst);

    const QString midiPath = dir.filePath(QStringLiteral("melody.mid"));
    const exportprocess::Run played = exportprocess::run(options + QStringList{melodyPath, midiPath});
    QVERIFY2(played.exitCode == 0, qPrintable(played.err));
    const QJsonArray parts = midireading::readMidi(midiPath)["parts"].toArray();
    if (!chordKeys.isEmpty())
        QCOMPARE(strokesOf(parts, QStringLiteral("Chords")), chordKeys);
    if (!bassKeys.isEmpty())
        QCOMPARE(strokesOf(parts, QStringLiteral("Bass")), bassKeys);
}

void TestExportHarmony::helpListsTheHarmonyOptions()
{
    const exportprocess::Run help = exportprocess::run({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    for (const char *text : {"--sevenths", "--harmonic-minor", "--bass-style <style>", "root-fifth", "maj7, m7, 7, m7b5"})
        QVERIFY2(help.out.contains(QLatin1String(text)), text);
}

QTEST_GUILESS_MAIN(TestExportHarmony)
#include "test_export_harmony.moc"
