// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/generate.h"
#include "compose/reduce.h"
#include "state/main_state.h"
#include "testsupport/fake_platform.h"
#include "testsupport/scale_state.h"

#include <QTest>

namespace {

// Listing header; listingOf starts from it with no trailing "\r\n", as reduce leaves it.
const QString H = QStringLiteral("Note\tDuration");

// Fills the slots as a Normal generation would: "C1 C1 E2 ..." gives each
// position its note text and duration.
void fillSlots(MainState &state, const QString &melody)
{
    const QStringList notes = melody.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int k = 0; k < notes.size(); ++k) {
        // The last character is the duration digit and the rest is the note text: "^C1" gives "^C"
        // and 1, "x1" a rest at 1.
        const QString note = notes[k].chopped(1);
        const Duration duration = Duration(notes[k].right(1).toInt());
        state.slotNotes[k] = note;
        state.slotDurations[k] = duration;
        // The entry comes from listing::entry, the same function listingOf uses, so stored and
        // expected entries share one format.
        state.slotEntries[k] = listing::entry(note, duration);
    }
}

// "C2 C1" becomes the listing of the header and those entries.
QString listingOf(const QString &melody)
{
    QString text = H;
    for (const QString &note : melody.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        text += listing::entry(note.chopped(1), Duration(note.right(1).toInt()));
    return text;
}

}  // namespace

class TestReduce : public QObject {
    Q_OBJECT

private slots:
    void merges_data();
    void merges();
    void secondReduceEqualsFirst();
    void mergedTextComesFromSecondSlot();
    void badLoopLengthChangesNothing();
    void leavesArraysAlone();
};

// Each row merges neighbouring pairs in one left-to-right pass; two slots with the same note text
// and duration become one of double duration. In the worked example C1 C1 gives C2, the third C1
// has no partner, and E2 E2 gives E4. Whole notes, differing durations and differing note texts (C
// and ^C) stay apart. Four D1 give D2 D2, not D4. Only the first loopLength slots are read.
void TestReduce::merges_data()
{
    QTest::addColumn<QString>("loopLength");
    QTest::addColumn<QString>("melody");
    QTest::addColumn<QString>("expected");
    QTest::newRow("worked example") << "8" << "C1 C1 C1 E2 E2 G4 x1 E1" << "C2 C1 E4 G4 x1 E1";
    QTest::newRow("three equal quarters") << "3" << "D1 D1 D1" << "D2 D1";
    QTest::newRow("four equal quarters") << "4" << "D1 D1 D1 D1" << "D2 D2";
    QTest::newRow("equal whole notes") << "2" << "A4 A4" << "A4 A4";
    QTest::newRow("quarter and half of one pitch") << "2" << "F1 F2" << "F1 F2";
    QTest::newRow("root and octave") << "2" << "C1 ^C1" << "C1 ^C1";
    QTest::newRow("equal rests") << "3" << "x1 x1 G2" << "x2 G2";
    QTest::newRow("last two equal") << "3" << "G1 B2 B2" << "G1 B4";
    QTest::newRow("loop length 1") << "1" << "E1 E1" << "E1";
    QTest::newRow("longer loop than the melody") << "6" << "A1 B1" << "A1 B1";
    QTest::newRow("last slot beyond the loop") << "2" << "A1 B1 B1" << "A1 B1";
}

// reduceMelody reads the slots and loopLengthText and rewrites the whole listing from them.
void TestReduce::merges()
{
    QFETCH(QString, loopLength);
    QFETCH(QString, melody);
    QFETCH(QString, expected);
    MainState state = cMajor();
    fillSlots(state, melody);
    state.loopLengthText = loopLength;
    reduceMelody(state);
    QCOMPARE(state.melodyListing.text(), listingOf(expected));
}

// Over 200 random-duration melodies, a second reduce gives the same listing. Reduce leaves the
// slots untouched and reads them afresh each time.
void TestReduce::secondReduceEqualsFirst()
{
    FakePlatform platform;
    platform.clockStep = 0.001;
    MainState state = cMajor();
    // Random Durations is chosen by setting the menu items' checked flags directly.
    state.randomDurationsItem.checked = true;
    state.quarterNotesItem.checked = false;
    state.loopLengthText = QStringLiteral("16");
    for (int run = 0; run < 200; ++run) {
        generate(state, platform);
        reduceMelody(state);
        const QString first = state.melodyListing.text();
        reduceMelody(state);
        QCOMPARE(state.melodyListing.text(), first);
    }
}

// After Open or a typed edit the slots still hold the generated melody; the
// merged note text is taken from slotNotes, not from the entry.
void TestReduce::mergedTextComesFromSecondSlot()
{
    MainState state = cMajor();
    fillSlots(state, "E1 E1");
    state.slotNotes[1] = QStringLiteral("e");
    state.melodyListing.setText(QStringLiteral(" typed"));
    state.loopLengthText = QStringLiteral("2");
    reduceMelody(state);
    QCOMPARE(state.melodyListing.text(), H + "\r\ne\t2");
}

// Empty, zero, 17 and non-numeric loop lengths leave the listing untouched; 16 is accepted in the
// test above.
void TestReduce::badLoopLengthChangesNothing()
{
    MainState state = cMajor();
    fillSlots(state, "E1 E1");
    state.melodyListing.setText(QStringLiteral("kept"));
    for (const char *text : {"", "0", "17", "two"}) {
        state.loopLengthText = QString::fromLatin1(text);
        reduceMelody(state);
        QCOMPARE(state.melodyListing.text(), QStringLiteral("kept"));
    }
}

// Reduce changes only the listing. Slot entries, slot durations, nextSlot and the Reduce item's
// enabled flag are the same afterwards.
void TestReduce::leavesArraysAlone()
{
    MainState state = cMajor();
    fillSlots(state, "C1 C1 D2 D2");
    state.nextSlot = 3;
    state.reduceItem.enabled = true;
    const auto entries = state.slotEntries;
    const auto durs = state.slotDurations;
    state.loopLengthText = QStringLiteral("4");
    reduceMelody(state);
    QCOMPARE(state.slotEntries, entries);
    QCOMPARE(state.slotDurations, durs);
    QCOMPARE(state.nextSlot, qint16(3));
    QVERIFY(state.reduceItem.enabled);
}

QTEST_APPLESS_MAIN(TestReduce)
#include "test_reduce.moc"
