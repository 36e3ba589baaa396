// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scale.h"
#include "export/key_spelling.h"
#include "export/melody_source.h"
#include "export/score.h"
#include "support/export_cases.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace exportcases;

namespace {

const QStringList kMusicXmlModes = {"major", "dorian",     "phrygian", "lydian",
                                    "mixolydian", "minor", "locrian"};

}  // namespace

class TestExportNotes : public QObject {
    Q_OBJECT

private slots:
    void readsTheNotes_data() { addCases(); }
    void readsTheNotes();
    void everyScaleHasEachLetterOnce_data();
    void everyScaleHasEachLetterOnce();
    void refusesFilesThatAreNoMelody_data();
    void refusesFilesThatAreNoMelody();
};

void TestExportNotes::readsTheNotes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, notes);
    QFETCH(int, fifths);
    QFETCH(QString, mode);
    QFETCH(QString, time);
    QFETCH(QList<int>, skippedLines);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("melody.tnf"));
    QVERIFY(fixtures::writeBytes(path, file));
    QString error;
    const std::optional<MelodySource> source = loadMelodyFile(path, &error);
    QVERIFY2(source, qPrintable(error));
    QStringList warnings;
    const Score score = buildScore(*source, &warnings);

    QCOMPARE(notesText(score), notes);
    QCOMPARE(score.key.fifths, fifths);
    QCOMPARE(kMusicXmlModes.at(score.key.modeIndex), mode);
    QCOMPARE(QStringLiteral("%1/%2").arg(score.time.beats).arg(score.time.beatType), time);
    QCOMPARE(score.title, QStringLiteral("melody"));

    const QStringList skipped = warnings.filter(QStringLiteral("line skipped"));
    QCOMPARE(skipped.size(), skippedLines.size());
    for (int i = 0; i < skippedLines.size(); ++i)
        QVERIFY2(skipped.at(i).startsWith(QStringLiteral("%1:%2: ").arg(path).arg(skippedLines.at(i))),
                 qPrintable(skipped.at(i)));
}

void TestExportNotes::everyScaleHasEachLetterOnce_data()
{
    QTest::addColumn<int>("root");
    QTest::addColumn<int>("mode");
    for (int mode = 0; mode < 7; ++mode) {
        for (int root = 0; root < 12; ++root)
            QTest::addRow("%s %s", qPrintable(scale::kNoteNames[root]),
                          qPrintable(scale::kModeNames[mode]))
                << root << mode;
    }
}

// The scale's notes, spelt in the key, use each letter once and take exactly
// the accidentals of the signature; the signature never needs seven.
void TestExportNotes::everyScaleHasEachLetterOnce()
{
    QFETCH(int, root);
    QFETCH(int, mode);
    const KeySignature key = spelling::keySignature(root, mode);
    QVERIFY(qAbs(key.fifths) <= 6);

    QSet<char> letters;
    int accidentals = 0;
    int midi = 60 + root;
    for (int degree = 0; degree < 7; ++degree) {
        const SpelledPitch pitch = spelling::spell(midi, key);
        letters.insert(pitch.step);
        accidentals += qAbs(pitch.alter);
        QVERIFY(key.fifths >= 0 ? pitch.alter >= 0 : pitch.alter <= 0);
        midi += scale::kModeSteps[mode][degree];
    }
    QCOMPARE(letters.size(), 7);
    QCOMPARE(accidentals, qAbs(key.fifths));
}

void TestExportNotes::refusesFilesThatAreNoMelody_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    const QByteArray melody = melodyFile("4/4", "Major", "C", quarters({"C"}));
    QTest::newRow("empty") << QByteArray() << "not a Tunovo melody file";
    QTest::newRow("cut before the listing") << melody.left(melody.indexOf("Melody\r\n---"))
                                            << "not a Tunovo melody file";
    QTest::newRow("NUL bytes") << QByteArray(4096, '\0') << "not a Tunovo melody file";
    QTest::newRow("heading renamed") << QByteArray(melody).replace("Key Values", "Key values")
                                     << "not a Tunovo melody file";
}

void TestExportNotes::refusesFilesThatAreNoMelody()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.tnf"));
    QVERIFY(fixtures::writeBytes(path, file));
    QString error;
    QVERIFY(!loadMelodyFile(path, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestExportNotes)
#include "test_export_notes.moc"
