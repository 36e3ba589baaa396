// SPDX-License-Identifier: GPL-3.0-or-later
// LilyPond source that LilyPond itself compiles without a warning, for
// every time signature, mode, clef and transposition, with chords, bass and
// lyrics; and the pictures engraved from it.
#include "support/export_process.h"
#include "support/sheet_melodies.h"

#include <QTemporaryDir>
#include <QTest>

using exportprocess::Run;

class TestExportLilyPond : public QObject {
    Q_OBJECT

private slots:
    void sourceCompilesCleanly_data();
    void sourceCompilesCleanly();
    void picturesAreEngraved_data();
    void picturesAreEngraved();
};

void TestExportLilyPond::sourceCompilesCleanly_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("fragments");
    // The first melody is C E G C in C Major, the second D F A C in D
    // Dorian. A clarinet is written a major second up, a tenor saxophone a
    // major ninth, the bass an octave.
    QTest::newRow("plain") << QStringList{}
                           << QStringList{"\\version \"2.24.0\"", "title = \"worksheet\"",
                                          "\\bold \"1.\" \"C Major\" } opus = \"two-four\"",
                                          "\\key c \\major \\numericTimeSignature \\time 2/4 \\tempo 4 = 120",
                                          "\\key d \\dorian \\numericTimeSignature \\time 3/4",
                                          "\\key e \\phrygian \\numericTimeSignature \\time 4/4",
                                          "\\key bf \\lydian \\numericTimeSignature \\time 5/4",
                                          "\\key e \\mixolydian \\numericTimeSignature \\time 7/4",
                                          "\\key c \\minor \\numericTimeSignature \\time 6/8 \\tempo 4. = 80",
                                          "\\key b \\locrian \\numericTimeSignature \\time 2/2 \\tempo 2 = 60",
                                          "\\bold \"7.\" \"B Locrian\" } opus = \"two-two\"",
                                          "c'4 e'4 |", "g'2 |", "c''4 r4 |"};
    QTest::newRow("clarinet, chords, bass, degrees")
        << QStringList{"--instrument", "clarinet", "--octave", "0", "--chords", "--bass", "--lyrics", "degrees"}
        << QStringList{"instrumentName = \"Clarinet in B♭\"",
                       "\\transposition bf \\clef treble \\key d \\major", "d'4 fs'4 |",
                       "\\addlyrics { \"1\" \"3\" \"5\" \"1\" }", "\\new ChordNames \\chordmode {",
                       "instrumentName = \"Bass\"", "\\transposition c \\clef bass \\key c \\major",
                       "\\addlyrics { \"1\" \"♭3\" \"5\" \"♭7\" }"};
    QTest::newRow("tenor saxophone, treble-8, names, answer key")
        << QStringList{"--instrument", "tenor-sax", "--octave", "-1", "--clef", "treble-8", "--lyrics", "names",
                       "--answer-key"}
        << QStringList{"\\transposition bf, \\clef \"treble_8\" \\key d \\major", "d'4 fs'4 |", "Answer key",
                       "\\addlyrics { \"D\" \"F♯\" \"A\" \"D\" }", "\\addlyrics { \"E\" \"G\" \"B\" \"D\" }"};
    // Sevenths by halves of a 4/4 measure: E Phrygian's E F G | A takes Em7
    // twice (a spacer where it stays), then Fmaj7 twice; C Major's C E | G |
    // C keeps C a triad where C sounds.
    QTest::newRow("sevenths by parts of a measure")
        << QStringList{"--chords", "--sevenths"}
        << QStringList{"\\chordmode { c2 c2:maj7 c2 }", "\\chordmode { e2:m7 s2 f2:maj7 s2 }"};
    // The loop is written once between repeat signs, and the speed-up is
    // marked where it goes round: over each melody's last measure.
    QTest::newRow("repeated, faster each time")
        << QStringList{"--repeat", "3", "--speed-up", "10", "--chords", "--bass"}
        << QStringList{"\\repeat volta 3 {\n        c'4 e'4 |\n        g'2 |\n        <>^\"+10 each time\" c''4 r4 |\n      }",
                       "\\clef bass \\key c \\major \\numericTimeSignature \\time 2/4\n      \\repeat volta 3 {"};
    QTest::newRow("viola, solfege") << QStringList{"--instrument", "viola", "--octave", "-1", "--lyrics", "solfege"}
                                    << QStringList{"instrumentName = \"Viola\"", "\\clef alto \\key c \\major",
                                                   "c4 e4 |", "\\addlyrics { \"do\" \"me\" \"sol\" \"te\" }"};
}

void TestExportLilyPond::sourceCompilesCleanly()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, fragments);
    const QString lilypond = sheetmelodies::tool("lilypond", "lilypond");
    QVERIFY(!lilypond.isEmpty());
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("worksheet.ly"));
    const Run exported = exportprocess::run(options + sheetmelodies::write(QDir(dir.path())) + QStringList{output});
    QCOMPARE(exported.err, QString());
    QCOMPARE(exported.exitCode, 0);
    const QString source = QString::fromUtf8(fixtures::readBytes(output));
    for (const QString &fragment : fragments)
        QVERIFY2(source.contains(fragment), qPrintable(fragment + QStringLiteral(" missing from:\n") + source));

    // One LilyPond run compiles the whole worksheet.
    const programrun::Run compiled =
        programrun::run(lilypond, {"-o", dir.filePath(QStringLiteral("compiled")), output}, 120000);
    QVERIFY2(compiled.exitCode == 0, qPrintable(compiled.err));
    QVERIFY2(!compiled.err.contains(QStringLiteral("warning"), Qt::CaseInsensitive)
                 && !compiled.err.contains(QStringLiteral("error"), Qt::CaseInsensitive),
             qPrintable(compiled.err));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("compiled.pdf"))).size() > 0);
}

void TestExportLilyPond::picturesAreEngraved_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArrayList>("texts");
    // An SVG keeps its words as text; a PNG is one picture of the page.
    QTest::newRow("svg") << "svg" << QByteArray("<svg")
                         << QByteArrayList{"<tspan>Three Four</tspan>", "<tspan>D Dorian</tspan>"};
    QTest::newRow("png") << "png" << QByteArray("\x89PNG\r\n\x1a\n") << QByteArrayList{};
}

void TestExportLilyPond::picturesAreEngraved()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, start);
    QFETCH(QByteArrayList, texts);
    QTemporaryDir dir;
    const QString melody = sheetmelodies::write(QDir(dir.path()), 2).at(1);
    const QString output = dir.filePath(QStringLiteral("picture.") + format);
    const Run exported = exportprocess::run({"--title", "Three Four", melody, output});
    QCOMPARE(exported.err, QString());
    QCOMPARE(exported.exitCode, 0);
    const QByteArray bytes = fixtures::readBytes(output);
    QVERIFY2(bytes.startsWith(start), bytes.left(200).constData());
    for (const QByteArray &text : texts)
        QVERIFY2(bytes.contains(text), text.constData());
    // Only the picture is left beside the melodies.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
             QStringList({"picture." + format, "three-four.tnf", "two-four.tnf"}));
}

QTEST_GUILESS_MAIN(TestExportLilyPond)
#include "test_export_lilypond.moc"
