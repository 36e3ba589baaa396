// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/note_entry.h"
#include "core/scale.h"
#include "state/main_state.h"
#include "testsupport/fake_platform.h"
#include "testsupport/scale_state.h"

#include <QTest>

namespace {

// Header line of the melody listing; every expected listing in this file is built on it.
const QString H = QStringLiteral("Note\tDuration");

}  // namespace

// Checks that each degree command adds one line to the melody listing and stores that line in the
// slot at nextSlot. The line is a leading "\r\n", the note text, a tab and a duration digit. Also
// checks how the duration menu and the Display Options buttons decide that digit.
class TestNoteEntry : public QObject {
    Q_OBJECT

private slots:
    void listingAfterStartupAndReset_data();
    void listingAfterStartupAndReset();
    void entryWithNoKeyChosen();
    void workedExample();
    void durationChoice_data();
    void durationChoice();
    void manualWithNoButtonSelected();
    void manualKeepsSelectionAcrossChoices();
    void randomDurationCoversAllThree();
    void globalDisplayEnablesOptionsOnlyForManual_data();
    void globalDisplayEnablesOptionsOnlyForManual();
    void displayOptionClearsTheOthers();
    void repeatedCommandsOverwriteOneSlot();
    void typedTextIsKept();
};

// At start-up the listing ends in "\r\n", and each entry brings its own leading "\r\n", so the
// first entry follows an empty line. A reset leaves just the header. The octave reads 4 because
// Whole Notes is chosen between the two entries.
void TestNoteEntry::listingAfterStartupAndReset_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("expected");
    QTest::newRow("start-up: an empty line above the first entry")
        << false << H + "\r\n\r\nC\t1\r\n^C\t4";
    QTest::newRow("after a reset: directly under the header") << true << H + "\r\nC\t1\r\n^C\t4";
}

void TestNoteEntry::listingAfterStartupAndReset()
{
    QFETCH(bool, reset);
    QFETCH(QString, expected);
    FakePlatform platform;
    MainState state = cMajor();
    QCOMPARE(state.melodyListing.text(), H + "\r\n");
    if (reset)
        state.melodyListing.reset();
    // Root in C major gives "C" at the default quarter duration, digit 1.
    degreeCommand(state, platform, Degree::Root);
    globalDisplayCommand(state, DurationChoice::Whole);
    degreeCommand(state, platform, Degree::Octave);
    QCOMPARE(state.melodyListing.text(), expected);
}

// With no key chosen a degree yields no note name. The fifth gives an empty note text and the
// octave only its "^" mark, both still at the quarter digit 1.
void TestNoteEntry::entryWithNoKeyChosen()
{
    FakePlatform platform;
    MainState state;
    state.melodyListing.reset();
    degreeCommand(state, platform, Degree::Fifth);
    degreeCommand(state, platform, Degree::Octave);
    QCOMPARE(state.melodyListing.text(), H + "\r\n\t1\r\n^\t1");
    // Slot 0 holds only the latest entry, since degree commands do not move nextSlot.
    QCOMPARE(state.slotEntries[0], QStringLiteral("\r\n^\t1"));
}

// Root, Third and Octave in C major give C, E and ^C. All three went to slot 0, which keeps only
// the last entry and its duration, and nextSlot stays 0.
void TestNoteEntry::workedExample()
{
    FakePlatform platform;
    MainState state = cMajor();
    state.melodyListing.reset();
    degreeCommand(state, platform, Degree::Root);
    degreeCommand(state, platform, Degree::Third);
    degreeCommand(state, platform, Degree::Octave);
    QCOMPARE(state.melodyListing.text(), H + "\r\nC\t1\r\nE\t1\r\n^C\t1");
    QCOMPARE(state.slotEntries[0], QStringLiteral("\r\n^C\t1"));
    QCOMPARE(state.slotDurations[0], Duration::Quarter);
    QCOMPARE(state.nextSlot, qint16(0));
}

// The digit is the numeric value of Duration: Quarter 1, Half 2, Whole 4. The last row shows that
// a fixed duration choice ignores a selected Display Options button.
void TestNoteEntry::durationChoice_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("option");  // Display Options button selected, -1 for none
    QTest::addColumn<QString>("digits");
    QTest::newRow("Quarter Notes") << int(DurationChoice::Quarter) << -1 << "1";
    QTest::newRow("Half Notes") << int(DurationChoice::Half) << -1 << "2";
    QTest::newRow("Whole Notes") << int(DurationChoice::Whole) << -1 << "4";
    QTest::newRow("Manual, quarter") << int(DurationChoice::Manual) << int(DisplayOption::Quarter) << "1";
    QTest::newRow("Manual, half") << int(DurationChoice::Manual) << int(DisplayOption::Half) << "2";
    QTest::newRow("Manual, whole") << int(DurationChoice::Manual) << int(DisplayOption::Whole) << "4";
    QTest::newRow("Half Notes ignores a selected button")
        << int(DurationChoice::Half) << int(DisplayOption::Whole) << "2";
}

void TestNoteEntry::durationChoice()
{
    QFETCH(int, choice);
    QFETCH(int, option);
    QFETCH(QString, digits);
    FakePlatform platform;
    MainState state = cMajor();
    globalDisplayCommand(state, DurationChoice(choice));
    // A button is selected only after the choice is made; rows with -1 select none.
    if (option >= 0)
        displayOptionSelected(state, DisplayOption(option));
    degreeCommand(state, platform, Degree::Second);
    QVERIFY(state.melodyListing.text().endsWith("\r\nD\t" + digits));
    // Casting currentDuration to qint16 gives the same digit the listing shows, e.g. Half gives 2.
    QCOMPARE(QString::number(qint16(state.currentDuration)), digits);
    QCOMPARE(state.slotDurations[0], state.currentDuration);
}

// Manual with no button selected leaves currentDuration as it was. On a fresh state that is None,
// digit 0. After a Whole entry it is Whole, 4, so the F repeats the 4.
void TestNoteEntry::manualWithNoButtonSelected()
{
    FakePlatform platform;
    MainState state = cMajor();
    globalDisplayCommand(state, DurationChoice::Manual);
    degreeCommand(state, platform, Degree::Root);
    QVERIFY(state.melodyListing.text().endsWith("\r\nC\t0"));
    QCOMPARE(state.slotDurations[0], Duration::None);

    globalDisplayCommand(state, DurationChoice::Whole);
    degreeCommand(state, platform, Degree::Root);
    globalDisplayCommand(state, DurationChoice::Manual);
    degreeCommand(state, platform, Degree::Fourth);
    QVERIFY(state.melodyListing.text().endsWith("\r\nC\t4\r\nF\t4"));
}

// Choosing a fixed duration disables the buttons but keeps their selection. Returning to Manual
// therefore uses Half again without a new click.
void TestNoteEntry::manualKeepsSelectionAcrossChoices()
{
    FakePlatform platform;
    MainState state = cMajor();
    globalDisplayCommand(state, DurationChoice::Manual);
    displayOptionSelected(state, DisplayOption::Half);
    globalDisplayCommand(state, DurationChoice::Whole);
    QVERIFY(!state.halfNotesOption.enabled);
    QVERIFY(state.halfNotesOption.selected);
    globalDisplayCommand(state, DurationChoice::Manual);
    degreeCommand(state, platform, Degree::Root);
    QCOMPARE(state.currentDuration, Duration::Half);
}

// Random picks 1, 2 and 4 with about equal chance: 3000 entries expect about 1000 each, and 850 to
// 1150 allows for chance. The keys must be exactly these three, so None never comes up.
void TestNoteEntry::randomDurationCoversAllThree()
{
    FakePlatform platform;
    MainState state = cMajor();
    globalDisplayCommand(state, DurationChoice::Random);
    // QMap keeps its keys sorted, which the list comparison below relies on.
    QMap<qint16, int> counts;
    const int notes = 3000;
    for (int i = 0; i < notes; ++i) {
        degreeCommand(state, platform, Degree::Root);
        ++counts[qint16(state.currentDuration)];
    }
    QCOMPARE(counts.keys(), (QList<qint16>{1, 2, 4}));
    for (int count : counts)
        QVERIFY2(count > 850 && count < 1150, qPrintable(QString::number(count)));
}

void TestNoteEntry::globalDisplayEnablesOptionsOnlyForManual_data()
{
    QTest::addColumn<int>("choice");
    QTest::newRow("Quarter Notes") << int(DurationChoice::Quarter);
    QTest::newRow("Half Notes") << int(DurationChoice::Half);
    QTest::newRow("Whole Notes") << int(DurationChoice::Whole);
    QTest::newRow("Random") << int(DurationChoice::Random);
    QTest::newRow("Manual") << int(DurationChoice::Manual);
}

// The items array follows DurationChoice's order, so item i is checked exactly when i equals the
// choice. Only Manual enables the three buttons. The command leaves currentDuration and the
// selected button as they were.
void TestNoteEntry::globalDisplayEnablesOptionsOnlyForManual()
{
    QFETCH(int, choice);
    MainState state;
    state.currentDuration = Duration::Half;
    displayOptionSelected(state, DisplayOption::Whole);
    globalDisplayCommand(state, DurationChoice(choice));

    const std::array<const MenuItem *, 5> items = {&state.quarterNotesItem, &state.halfNotesItem,
                                                   &state.wholeNotesItem, &state.randomDurationsItem,
                                                   &state.manualDurationsItem};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(items[i]->checked, i == choice);
    const bool manual = choice == int(DurationChoice::Manual);
    QCOMPARE(state.quarterNotesOption.enabled, manual);
    QCOMPARE(state.halfNotesOption.enabled, manual);
    QCOMPARE(state.wholeNotesOption.enabled, manual);
    QCOMPARE(state.currentDuration, Duration::Half);
    QVERIFY(state.wholeNotesOption.selected);
}

// The Display Options buttons act as one group: selecting Whole clears Quarter. Selecting a button
// does not set currentDuration, which stays None until an entry is made.
void TestNoteEntry::displayOptionClearsTheOthers()
{
    MainState state;
    displayOptionSelected(state, DisplayOption::Quarter);
    displayOptionSelected(state, DisplayOption::Whole);
    QVERIFY(!state.quarterNotesOption.selected);
    QVERIFY(!state.halfNotesOption.selected);
    QVERIFY(state.wholeNotesOption.selected);
    QCOMPARE(state.currentDuration, Duration::None);
}

// With nextSlot at 5, all six entries overwrite slot 5. The listing gains six lines, six "\r\n"
// after the bare header. Slot 5 keeps only the last B at Half, slot 4 stays empty and nextSlot is
// unchanged.
void TestNoteEntry::repeatedCommandsOverwriteOneSlot()
{
    FakePlatform platform;
    MainState state = cMajor();
    state.melodyListing.reset();
    state.nextSlot = 5;
    for (int i = 0; i < 5; ++i)
        degreeCommand(state, platform, Degree::Root);
    globalDisplayCommand(state, DurationChoice::Half);
    degreeCommand(state, platform, Degree::Seventh);
    QCOMPARE(state.melodyListing.text().count("\r\n"), 6);
    QCOMPARE(state.slotEntries[5], QStringLiteral("\r\nB\t2"));
    QCOMPARE(state.slotDurations[5], Duration::Half);
    QVERIFY(state.slotEntries[4].isEmpty());
    QCOMPARE(state.nextSlot, qint16(5));
}

// An entry is appended to whatever text the listing holds, so a line the user typed survives;
// Sixth in C major gives A.
void TestNoteEntry::typedTextIsKept()
{
    FakePlatform platform;
    MainState state = cMajor();
    state.melodyListing.setText(H + "\r\nmy own line");
    degreeCommand(state, platform, Degree::Sixth);
    QCOMPARE(state.melodyListing.text(), H + "\r\nmy own line\r\nA\t1");
}

QTEST_APPLESS_MAIN(TestNoteEntry)
#include "test_note_entry.moc"
