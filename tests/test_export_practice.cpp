// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/export_process.h"
#include "support/musicxml_parts.h"
#include "support/practice_files.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace exportcases;
using namespace practicefiles;

namespace {

// Each part's bar lines as "measure location style [direction [times]]".
QMap<QString, QStringList> barlines(const QByteArray &score)
{
    // Bar lines collected per part id; QMap keeps the parts in id order, and each part's list
    // keeps the order the bar lines appear in the score.
    QMap<QString, QStringList> found;
    QXmlStreamReader xml(score);
    // These carry state across stream events: partId and measure hold until the next part or
    // measure starts, and line is rebuilt for each barline element.
    QString partId, measure, line;
    while (!xml.atEnd()) {
        xml.readNext();
        // The barline's end tag is the point where its line is complete, so it is stored under the
        // part being read; the continue skips the start-element checks, which do not apply to an
        // end tag.
        if (xml.isEndElement() && xml.name() == u"barline") {
            found[partId].append(line);
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"part") {
            partId = attributes.value(QStringLiteral("id")).toString();
        } else if (xml.name() == u"measure") {
            measure = attributes.value(QStringLiteral("number")).toString();
        } else if (xml.name() == u"barline") {
            // A new barline starts a fresh line, so text from the previous bar line never leaks
            // in; a missing location attribute leaves an empty field.
            line = measure + u' ' + attributes.value(QStringLiteral("location")).toString();
        } else if (xml.name() == u"bar-style") {
            // readElementText reads up to bar-style's own end tag, so the reader is past it on the
            // next readNext.
            line += u' ' + xml.readElementText();
        } else if (xml.name() == u"repeat") {
            line += u' ' + attributes.value(QStringLiteral("direction")).toString();
            // Only backward repeats carry times in these scores, giving lines such as "1 right
            // light-heavy backward 3".
            if (attributes.hasAttribute(QStringLiteral("times")))
                line += u' ' + attributes.value(QStringLiteral("times")).toString();
        }
    }
    return found;
}

}  // namespace

// Each test gets a fresh temporary directory from init, which QTest calls before every test
// function, so files written by one test never reach the next.
class TestExportPractice : public QObject {
    Q_OBJECT

private slots:
    void init();
    void repeatPlaysTheLoopAgain_data();
    void repeatPlaysTheLoopAgain();
    void scoreWritesTheLoopOnce_data();
    void scoreWritesTheLoopOnce();
    void clicksFollowTheBeat_data();
    void clicksFollowTheBeat();
    void speedUpRaisesTheTempoEachTime_data();
    void speedUpRaisesTheTempoEachTime();
    void practiceOptionsOutOfRangeAreUsageErrors_data();
    void practiceOptionsOutOfRangeAreUsageErrors();

private:
    QString write(const QByteArray &melodyBytes);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestExportPractice::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// Every call writes to the same loop.tnf, so a second call in one test replaces the first melody.
QString TestExportPractice::write(const QByteArray &melodyBytes)
{
    const QString path = m_dir->filePath(QStringLiteral("loop.tnf"));
    fixtures::writeBytes(path, melodyBytes);
    return path;
}

// MIDI at 480 ticks a quarter note: the melody's notes each time round, a
// loop's whole measures apart, behind the count-in if there is one; the
// chords and bass the same each time round; every track ends at the last
// time round's last bar line.
void TestExportPractice::repeatPlaysTheLoopAgain_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("loopTicks");
    QTest::addColumn<int>("leadTicks");
    QTest::addColumn<QStringList>("notes");

    // C4 E4 G4 C5, a measure of 1920 ticks.
    QTest::newRow("4/4 three times")
        << melody("4/4", quarters({"C", "E", "G", "^C"})) << QStringList{"--repeat", "3"} << 3 << 1920 << 0
        << texts("60@0:480 64@480:480 67@960:480 72@1440:480 60@1920:480 64@2400:480 67@2880:480 72@3360:480 "
                 "60@3840:480 64@4320:480 67@4800:480 72@5280:480");
    // D4 a half note, F4 a quarter: a 3/4 measure of 1440 ticks, after a
    // measure of count-in.
    QTest::newRow("3/4 twice behind the count-in")
        << melody("3/4", {"D\t2", "F\t1"}, "Dorian", "D") << QStringList{"--repeat", "2", "--count-in"} << 2 << 1440
        << 1440 << texts("62@1440:960 65@2400:480 62@2880:960 65@3840:480");
    // Five quarter notes fill two measures: the rests up to the bar line
    // belong to the loop.
    QTest::newRow("the last measure's rests are played")
        << melody("4/4", {"C\t1", "D\t4"}) << QStringList{"--repeat", "2"} << 2 << 3840 << 0
        << texts("60@0:480 62@480:1920 60@3840:480 62@4320:1920");
}

// The repeated export is checked against a single export of the same melody: the chords and bass
// of one time round, moved along by a loop's length for each time, must equal the repeated tracks.
void TestExportPractice::repeatPlaysTheLoopAgain()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(int, times);
    QFETCH(int, loopTicks);
    QFETCH(int, leadTicks);
    QFETCH(QStringList, notes);

    const QString path = write(file);
    const QStringList accompaniment = {"--chords", "--bass"};
    const QString repeated = m_dir->filePath(QStringLiteral("repeated.mid"));
    const QString once = m_dir->filePath(QStringLiteral("once.mid"));
    exportprocess::Run run = exportprocess::run(options + accompaniment + QStringList{path, repeated});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Only --count-in is carried over to the single run, so both exports start the loop after the
    // same lead; --repeat is left out so it plays once.
    const QStringList countIn = options.contains("--count-in") ? QStringList{"--count-in"} : QStringList{};
    run = exportprocess::run(accompaniment + countIn + QStringList{path, once});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    const QJsonObject midi = readMidi(repeated);
    QCOMPARE(notesText(melodyNotes(midi)), notes);
    const QJsonObject single = readMidi(once);
    for (const char *name : {"Chords", "Bass"}) {
        const QJsonArray onceNotes = part(single, QLatin1String(name))["notes"].toArray();
        QVERIFY(!onceNotes.isEmpty());
        QStringList expected;
        // For "4/4 three times" the once-through notes are shifted by 0, 1920 and 3840 ticks and
        // joined in that order.
        for (int time = 0; time < times; ++time)
            expected += notesText(onceNotes, time * loopTicks);
        QCOMPARE(notesText(part(midi, QLatin1String(name))["notes"].toArray()), expected);
    }
    // Every track must end at the lead plus the loops: 0 + 3 × 1920 = 5760 for the first row, 1440
    // + 2 × 1440 = 4320 behind the count-in.
    for (const QJsonValue &end : midi["ends"].toArray())
        QCOMPARE(end.toInt(), leadTicks + times * loopTicks);
}

// The loop written once between repeat signs in every part, the final bar
// line's style kept; the starting tempo's mark, and how much faster each
// time round goes over the last measure. Valid against the schema.
void TestExportPractice::scoreWritesTheLoopOnce_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QStringList>("barlines");
    QTest::addColumn<QString>("words");  // the speed-up's, and the measure it is in

    const QByteArray fourFour = melody("4/4", quarters({"C", "E", "G", "^C"}));
    QTest::newRow("--repeat 3") << fourFour << QStringList{"--repeat", "3"} << "C4:1 E4:1 G4:1 C5:1"
                                << QStringList{"1 left heavy-light forward", "1 right light-heavy backward 3"} << "";
    QTest::newRow("--repeat 1 has no repeat signs")
        << fourFour << QStringList{"--repeat", "1"} << "C4:1 E4:1 G4:1 C5:1" << QStringList{"1 right light-heavy"}
        << "";
    QTest::newRow("two measures, faster each time")
        << melody("4/4", {"C\t1", "D\t4"}) << QStringList{"--repeat", "2", "--tempo", "100", "--speed-up", "10"}
        << "C4:1 D4:1~ D4:2~ | D4:1 r1 r2"
        << QStringList{"1 left heavy-light forward", "2 right light-heavy backward 2"} << "2 +10 each time";
}

// The score is checked in three ways: validation against the MusicXML 4.0 schema, the melody
// written once with repeat signs in both P1 and P2, and the tempo mark with any speed-up words.
void TestExportPractice::scoreWritesTheLoopOnce()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(QString, notes);
    QFETCH(QStringList, barlines);
    QFETCH(QString, words);

    // xmllint is looked up on PATH; without it the test fails instead of skipping validation.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    QVERIFY2(!xmllint.isEmpty(), "xmllint is missing (Debian package libxml2-utils)");
    const QString path = write(file);
    const QString scorePath = m_dir->filePath(QStringLiteral("loop.musicxml"));
    const exportprocess::Run run =
        exportprocess::run(options + QStringList{"--bass", "--chords", "--count-in", "--click", path, scorePath});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // --noout prints nothing on success and --nonet keeps xmllint from fetching anything over the
    // network, so only the exit code and errors matter.
    const programrun::Run lint = programrun::run(
        xmllint, {"--noout", "--nonet", "--schema", QStringLiteral(TUNOVO_TEST_DATA "/musicxml-4.0/musicxml.xsd"),
                  scorePath});
    QVERIFY2(lint.exitCode == 0, qPrintable(lint.err));

    const QByteArray score = fixtures::readBytes(scorePath);
    QCOMPARE(musicxmlparts::readParts(score).value(QStringLiteral("P1")).notes, notes);
    const QMap<QString, QStringList> found = ::barlines(score);
    QCOMPARE(found.value(QStringLiteral("P1")), barlines);
    QCOMPARE(found.value(QStringLiteral("P2")), barlines);
    // Without --tempo the mark must show 120; with it, the value is the option's next argument.
    const QString tempo = options.contains("--tempo") ? options.at(options.indexOf("--tempo") + 1) : "120";
    QVERIFY(score.contains("<per-minute>" + tempo.toLatin1() + "</per-minute>"));
    QCOMPARE(score.count("<words>"), words.isEmpty() ? 0 : 1);
    if (!words.isEmpty()) {
        // The words column is "measure text": for "2 +10 each time" the measure is 2 and the text
        // searched for is "+10 each time".
        const QString measure = words.section(u' ', 0, 0);
        const qsizetype at = score.indexOf("<words>" + words.section(u' ', 1).toUtf8() + "</words>");
        QVERIFY(at > 0);
        // The last measure start before the words must be the first measure tag whose number
        // begins with that measure's number, placing the words inside that measure.
        QVERIFY(score.lastIndexOf("<measure number=\"", at) == score.indexOf("<measure number=\"" + measure.toUtf8()));
    }
}

// The count-in once, then a click on every beat to the end: the high wood
// block (76) on each measure's first beat, the low one (77) on the others,
// channel 10. The beat is the count-in's: a quarter note, a dotted quarter
// in 6/8. 480 ticks a quarter note.
void TestExportPractice::clicksFollowTheBeat_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("countIn");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("firstNote");

    // The 4/4 count-in is one measure at tick 0, and the clicks start at 1920, where the melody
    // does, and run for both times round.
    const QStringList twice = {"--count-in", "--click", "--repeat", "2"};
    QTest::newRow("4/4") << melody("4/4", quarters({"C", "E", "G", "^C"})) << twice
                         << texts("76@0:480 77@480:480 77@960:480 77@1440:480")
                         << texts("76@1920:480 77@2400:480 77@2880:480 77@3360:480 "
                                  "76@3840:480 77@4320:480 77@4800:480 77@5280:480")
                         << 1920;
    QTest::newRow("3/4") << melody("3/4", quarters({"C", "E", "G"})) << twice
                         << texts("76@0:480 77@480:480 77@960:480")
                         << texts("76@1440:480 77@1920:480 77@2400:480 76@2880:480 77@3360:480 77@3840:480")
                         << 1440;
    // In 6/8 a measure is 1440 ticks and the beat a dotted quarter of 720, so each measure has two
    // clicks, high then low.
    QTest::newRow("6/8") << melody("6/8", quarters({"C", "E", "G"})) << twice << texts("76@0:720 77@720:720")
                         << texts("76@1440:720 77@2160:720 76@2880:720 77@3600:720") << 1440;
    // With no count-in the Count-in part has no notes, and the clicks and melody start at tick 0.
    QTest::newRow("3/4 without a count-in") << melody("3/4", quarters({"C", "E", "G"}))
                                            << QStringList{"--click", "--repeat", "2"} << QStringList{}
                                            << texts("76@0:480 77@480:480 77@960:480 76@1440:480 77@1920:480 "
                                                     "77@2400:480")
                                            << 0;
}

void TestExportPractice::clicksFollowTheBeat()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(QStringList, countIn);
    QFETCH(QStringList, clicks);
    QFETCH(int, firstNote);

    const QString path = write(file);
    const QString midiPath = m_dir->filePath(QStringLiteral("loop.mid"));
    const exportprocess::Run run = exportprocess::run(options + QStringList{path, midiPath});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QJsonObject midi = readMidi(midiPath);
    QCOMPARE(notesText(part(midi, QStringLiteral("Count-in"))["notes"].toArray()), countIn);
    const QJsonObject click = part(midi, QStringLiteral("Click"));
    QCOMPARE(notesText(click["notes"].toArray()), clicks);
    // Channel 10 here is counted from 1, the channel General MIDI keeps for percussion.
    QCOMPARE(click["channels"].toArray(), QJsonArray{10});
    // The first melody note's text is "pitch@start:length"; the part between '@' and ':' is its
    // start tick, for example 1920 in "60@1920:480".
    QCOMPARE(notesText(melodyNotes(midi)).first().section(u'@', 1).section(u':', 0, 0).toInt(), firstNote);
}

// A tempo event at each time round's start, none between them; the count-in
// goes at the first time's tempo, and no tempo passes 300.
void TestExportPractice::speedUpRaisesTheTempoEachTime_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("tempos");  // tick:BPM

    QTest::newRow("100 + 10, three times")
        << QStringList{"--tempo", "100", "--speed-up", "10", "--repeat", "3"} << "0:100 1920:110 3840:120";
    // The count-in measure plays at 100 and gets no tempo event of its own; the first time round
    // starts at 1920, so the second starts at 3840 and the third at 5760.
    QTest::newRow("behind the count-in")
        << QStringList{"--tempo", "100", "--speed-up", "10", "--repeat", "3", "--count-in"}
        << "0:100 3840:110 5760:120";
    // 280 + 15 = 295, then 310 is held at 300, and the fourth time round stays at 300.
    QTest::newRow("up to 300") << QStringList{"--tempo", "280", "--speed-up", "15", "--repeat", "4"}
                               << "0:280 1920:295 3840:300 5760:300";
    // Without --speed-up only the starting tempo is written, however many times the loop repeats.
    QTest::newRow("no speed-up") << QStringList{"--tempo", "100", "--repeat", "3"} << "0:100";
}

// Each tempo change comes from the MIDI as a [tick, BPM] pair and is written as "tick:BPM" with
// the BPM rounded, so the whole list compares as one string.
void TestExportPractice::speedUpRaisesTheTempoEachTime()
{
    QFETCH(QStringList, options);
    QFETCH(QString, tempos);
    const QString path = write(melody("4/4", quarters({"C", "E", "G", "^C"})));
    const QString midiPath = m_dir->filePath(QStringLiteral("loop.mid"));
    const exportprocess::Run run = exportprocess::run(options + QStringList{path, midiPath});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QStringList found;
    for (const QJsonValue &change : readMidi(midiPath)["tempos"].toArray())
        found.append(QStringLiteral("%1:%2").arg(change[0].toInt()).arg(qRound(change[1].toDouble())));
    QCOMPARE(found.join(u' '), tempos);
}

void TestExportPractice::practiceOptionsOutOfRangeAreUsageErrors_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    const auto row = [](const char *name, const QStringList &options, const char *message) {
        QTest::newRow(name) << options << QString::fromLatin1(message);
    };
    row("--repeat 0", {"--repeat", "0"}, "--repeat takes a whole number from 1 to 99");
    row("--repeat 100", {"--repeat", "100"}, "--repeat takes a whole number from 1 to 99");
    row("--repeat twice", {"--repeat", "twice"}, "--repeat takes");
    row("--speed-up 0", {"--repeat", "2", "--speed-up", "0"}, "--speed-up takes a whole number from 1 to 60");
    row("--speed-up 61", {"--repeat", "2", "--speed-up", "61"}, "--speed-up takes a whole number from 1 to 60");
    // --repeat 1 is refused as well, since one time round has no later round to speed up.
    row("--speed-up without --repeat", {"--speed-up", "10"}, "--speed-up needs a --repeat of 2 or more");
    row("--speed-up with --repeat 1", {"--repeat", "1", "--speed-up", "10"}, "--speed-up needs a --repeat of 2");
    row("--minus-one alone", {"--minus-one"}, "--minus-one needs --chords, --bass, --click or --count-in");
    // --repeat and --speed-up do not count as accompaniment, so --minus-one still lacks what it
    // needs.
    row("--minus-one with a repeat", {"--minus-one", "--repeat", "3", "--speed-up", "5"}, "--minus-one needs");
}

// Usage errors exit with 2, the message follows the program's name prefix (some rows match only
// its start), and the output file must not be created.
void TestExportPractice::practiceOptionsOutOfRangeAreUsageErrors()
{
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    const QString path = write(melody("4/4", quarters({"C", "E"})));
    const QString output = m_dir->filePath(QStringLiteral("out.mid"));
    const exportprocess::Run run = exportprocess::run(options + QStringList{path, output});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(QStringLiteral("tunovo-export: ") + message), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(output));
}

// QTEST_GUILESS_MAIN gives the test a main function with a QCoreApplication, so the tests run with
// no GUI.
QTEST_GUILESS_MAIN(TestExportPractice)
#include "test_export_practice.moc"
