// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/generate.h"
#include "compose/kestrian.h"
#include "compose/loop.h"
#include "compose/note_entry.h"
#include "compose/reduce.h"
#include "state/main_state.h"
#include "testsupport/fake_platform.h"
#include "testsupport/scale_state.h"

#include <QTest>

namespace {

// Header line every generated listing starts with; the tests compare whole listings against H
// followed by CRLF-separated entries.
const QString H = QStringLiteral("Note\tDuration");

// The listing's entries, without the header line.
QStringList entries(const MainState &state)
{
    // Listing lines are joined with CRLF, so splitting on it and dropping the first element leaves
    // only the entries; a listing holding just the header gives an empty list.
    QStringList lines = state.melodyListing.text().split(QStringLiteral("\r\n"));
    lines.removeFirst();
    return lines;
}

// Fills every slot with a marker, so that untouched positions show.
void markSlots(MainState &state)
{
    // Writes indices 0 to 64. Duration(99) and the "old" texts serve as markers, so a later
    // comparison against them (as at 473–475) shows a slot that generate did not write.
    for (int k = 0; k < 65; ++k) {
        state.slotEntries[k] = QStringLiteral("old %1").arg(k);
        state.slotDurations[k] = Duration(99);
        state.slotNotes[k] = QStringLiteral("old");
    }
}

}  // namespace

class TestGenerate : public QObject {
    Q_OBJECT

private slots:
    void loopLengthText_data();
    void loopLengthText();
    void badLoopLengthChangesNothing_data();
    void badLoopLengthChangesNothing();
    void workedExample();
    void loopLengthsOneAndSixteen_data();
    void loopLengthsOneAndSixteen();
    void shorterMelodyLeavesLaterSlots();
    void outcomesHaveEqualShares();
    void runsDisabledDegreeCommandsWithoutAKey();
    void randomDurationDrawnForEveryNote();
    void replacesTypedListing();
};

void TestGenerate::loopLengthText_data()
{
    QTest::addColumn<QString>("text");
    // A row expects 0 when loopLength rejects the text; accepted values run from 1 to 16, with
    // leading zeros allowed but signs, blanks, fractions and non-ASCII digits refused.
    QTest::addColumn<int>("n");  // 0 for not accepted
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("16") << "16" << 16;
    QTest::newRow("17") << "17" << 0;
    QTest::newRow("word") << "eight" << 0;
    QTest::newRow("negative") << "-3" << 0;
    QTest::newRow("blank inside") << "1 6" << 0;
    QTest::newRow("fraction") << "4.0" << 0;
    QTest::newRow("huge") << "99999999999999999999" << 0;
    QTest::newRow("plus sign") << "+4" << 0;
    QTest::newRow("leading zero") << "08" << 8;
    QTest::newRow("many leading zeros") << "00008" << 8;
    // Forty zeros before 16 still give 16, so only the numeric value is bounded, not the length of
    // the text.
    QTest::newRow("zeros before 16") << QString(40, '0') + "16" << 16;
    QTest::newRow("zeros only") << "0000" << 0;
    QTest::newRow("zeros before 17") << "00017" << 0;
    QTest::newRow("zeros before 160") << "0160" << 0;
    QTest::newRow("trailing blank") << "8 " << 0;
    QTest::newRow("Arabic-Indic eight") << QString(QChar(0x0668)) << 0;
}

void TestGenerate::loopLengthText()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    const std::optional<int> length = loopLength(text);
    // value_or(0) folds a rejected text into 0, which is why no row can expect an accepted 0.
    QCOMPARE(length.value_or(0), n);
}

void TestGenerate::badLoopLengthChangesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kestrian");
    // Each rejected text is tried under both the normal and the Kestrian style.
    for (const char *text : {"", "0", "17", "word"}) {
        QTest::addRow("Normal, \"%s\"", text) << QString::fromLatin1(text) << false;
        QTest::addRow("Kestrian, \"%s\"", text) << QString::fromLatin1(text) << true;
    }
}

void TestGenerate::badLoopLengthChangesNothing()
{
    QFETCH(QString, text);
    QFETCH(bool, kestrian);
    FakePlatform platform;
    MainState state = cMajor();
    if (kestrian)
        chooseKestrianStyle(state);
    // Marks the slots and sets nextSlot, listing and reduce item to known values, so the checks
    // below can show that nothing changed.
    markSlots(state);
    state.reduceItem.enabled = false;
    state.nextSlot = 7;
    state.melodyListing.setText(QStringLiteral("typed"));
    state.loopLengthText = text;

    generate(state, platform);
    // Also runs reduceMelody after a failed generate; the reduce item disabled at 407 must still
    // be disabled afterwards.
    reduceMelody(state);

    QCOMPARE(state.melodyListing.text(), QStringLiteral("typed"));
    // Revision 1 is the single setText at 409, so neither generate nor reduceMelody rewrote the
    // listing.
    QCOMPARE(state.melodyListing.revision(), quint64(1));
    QCOMPARE(state.nextSlot, qint16(7));
    QCOMPARE(state.slotEntries[0], QStringLiteral("old 0"));
    QCOMPARE(state.slotNotes[0], QStringLiteral("old"));
    QVERIFY(state.kestrianLoop[1].isEmpty());
    QVERIFY(!state.reduceItem.enabled);
    QCOMPARE(state.currentDuration, Duration::None);
}

void TestGenerate::workedExample()
{
    FakePlatform platform;
    MainState state = cMajor();
    state.loopLengthText = QStringLiteral("4");
    state.reduceItem.enabled = false;
    // With the clock frozen here the draws are 4, 8 and 7 of nine, then 1 of
    // three: worked out once from the generator's algorithm.
    platform.clock = 1000.372;

    generate(state, platform);

    // Four entries, each with duration 1; the listing is H followed by the slot entries joined in
    // order.
    QCOMPARE(state.melodyListing.text(), H + "\r\nG\t1\r\nx\t1\r\n^C\t1\r\nE\t1");
    QCOMPARE(QStringList(state.slotNotes.begin(), state.slotNotes.begin() + 4),
             (QStringList{"G", "x", "^C", "E"}));
    QCOMPARE(QStringList(state.slotEntries.begin(), state.slotEntries.begin() + 4),
             (QStringList{"\r\nG\t1", "\r\nx\t1", "\r\n^C\t1", "\r\nE\t1"}));
    for (int k = 0; k < 4; ++k)
        QCOMPARE(state.slotDurations[k], Duration::Quarter);
    // nextSlot holds the index of the last written slot, not the count: 4 notes leave it at 3.
    QCOMPARE(state.nextSlot, qint16(3));
    QVERIFY(state.reduceItem.enabled);
    // Four clock readings, one for each of the four draws named above.
    QCOMPARE(platform.readings, 4);
}

void TestGenerate::loopLengthsOneAndSixteen_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("1") << 1;
    QTest::newRow("16") << 16;
}

void TestGenerate::loopLengthsOneAndSixteen()
{
    QFETCH(int, n);
    FakePlatform platform;
    MainState state = stateWithScale(3, 7);  // G Lydian
    markSlots(state);
    state.loopLengthText = QString::number(n);

    generate(state, platform);

    QCOMPARE(entries(state).size(), n);
    QCOMPARE(state.nextSlot, qint16(n - 1));
    for (int k = 0; k < n; ++k) {
        QCOMPARE(state.melodyListing.text().split("\r\n").at(k + 1), state.slotEntries[k].mid(2));
        QCOMPARE(state.slotDurations[k], Duration::Quarter);
        QCOMPARE(state.slotEntries[k], listing::entry(state.slotNotes[k], Duration::Quarter));
    }
    // Slot n keeps its marker: generate writes exactly n slots and leaves the rest alone.
    QCOMPARE(state.slotEntries[n], QStringLiteral("old %1").arg(n));
    QCOMPARE(state.slotDurations[n], Duration(99));
    QCOMPARE(state.slotNotes[n], QStringLiteral("old"));
    QVERIFY(state.kestrianLoop[1].isEmpty());
}

void TestGenerate::shorterMelodyLeavesLaterSlots()
{
    FakePlatform platform;
    MainState state = cMajor();
    state.loopLengthText = QStringLiteral("8");
    generate(state, platform);
    // Copies the slots after an eight-note melody so the four-note run can be shown to leave slots
    // 4 to 7 untouched rather than clearing them.
    const auto eight = state.slotEntries;
    state.loopLengthText = QStringLiteral("4");
    generate(state, platform);
    QCOMPARE(entries(state).size(), 4);
    for (int k = 4; k < 8; ++k)
        QCOMPARE(state.slotEntries[k], eight[k]);
}

// Over many melodies each of the nine loop outcomes comes up about 1/9 of the
// time and each closing note about 1/3; the closing note is never a rest.
void TestGenerate::outcomesHaveEqualShares()
{
    FakePlatform platform;
    // Advances the fake clock between readings so that successive draws differ.
    platform.clockStep = 0.0005;
    MainState state = cMajor();
    state.loopLengthText = QStringLiteral("16");
    const QStringList loopNotes = {"C", "D", "E", "F", "G", "A", "B", "^C", "x"};
    const QStringList closingNotes = {"C", "E", "G"};
    QMap<QString, int> loopCounts;
    QMap<QString, int> closingCounts;
    const int melodies = 2000;
    for (int m = 0; m < melodies; ++m) {
        generate(state, platform);
        // With a length of 16, slots 0 to 14 hold loop notes and slot 15 holds the closing note.
        for (int k = 0; k < 15; ++k)
            ++loopCounts[state.slotNotes[k]];
        ++closingCounts[state.slotNotes[15]];
    }
    // QMap returns its keys sorted, so the expected notes are sorted before comparing; this also
    // checks that all nine outcomes appeared.
    QCOMPARE(loopCounts.keys(), [&] { auto l = loopNotes; l.sort(); return l; }());
    // 2000 × 15 / 9 ≈ 3333 per loop note, and the 6% tolerance allows about ±200; for the closing
    // note 2000 / 3 ≈ 667 with about ±67.
    const double loopExpected = melodies * 15 / 9.0;
    for (int count : loopCounts)
        QVERIFY2(std::abs(count - loopExpected) < 0.06 * loopExpected, qPrintable(QString::number(count)));
    QCOMPARE(closingCounts.keys(), closingNotes);
    for (int count : closingCounts)
        QVERIFY2(std::abs(count - melodies / 3.0) < 0.1 * melodies / 3.0, qPrintable(QString::number(count)));
}

void TestGenerate::runsDisabledDegreeCommandsWithoutAKey()
{
    FakePlatform platform;
    MainState state;
    // A default state with every degree command disabled; generate must still produce a listing.
    for (Control &command : state.degreeCommands)
        command.enabled = false;
    state.loopLengthText = QStringLiteral("3");
    // Draws 7 and 2 of nine, then 2 of three.
    platform.clock = 1000.588;
    generate(state, platform);
    // The loop notes come out as "^" and as empty note text, and each still gets duration 1.
    QCOMPARE(state.melodyListing.text(), H + "\r\n^\t1\r\n\t1\r\n\t1");
    QCOMPARE(state.slotNotes[0], QStringLiteral("^"));
}

void TestGenerate::randomDurationDrawnForEveryNote()
{
    FakePlatform platform;
    MainState state = cMajor();
    // With random duration chosen, each note takes an extra draw of three for its duration; the
    // listing durations 4 and 2 correspond to Whole and Half.
    globalDisplayCommand(state, DurationChoice::Random);
    state.loopLengthText = QStringLiteral("2");
    // Note, its duration, the closing note, its duration: draws 8 of nine,
    // then 2, 0 and 1 of three.
    platform.clock = 1000.116;
    generate(state, platform);
    QCOMPARE(state.melodyListing.text(), H + "\r\nx\t4\r\nC\t2");
    QCOMPARE(state.slotDurations[0], Duration::Whole);
    QCOMPARE(state.slotDurations[1], Duration::Half);
}

void TestGenerate::replacesTypedListing()
{
    FakePlatform platform;
    MainState state = cMajor();
    state.melodyListing.setText(QStringLiteral("typed by hand\r\nmore"));
    state.loopLengthText = QStringLiteral("1");
    generate(state, platform);
    // The hand-typed text is replaced entirely: the listing starts with the header and holds just
    // the one generated entry.
    QVERIFY(state.melodyListing.text().startsWith(H + "\r\n"));
    QCOMPARE(entries(state).size(), 1);
}

QTEST_APPLESS_MAIN(TestGenerate)
#include "test_generate.moc"
