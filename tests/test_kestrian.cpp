// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/generate.h"
#include "compose/kestrian.h"
#include "compose/note_entry.h"
#include "state/main_state.h"
#include "testsupport/fake_platform.h"
#include "testsupport/scale_state.h"

#include <QTest>

namespace {

const QString H = QStringLiteral("Note\tDuration");

QList<int> parsePattern(const QString &text)
{
    QList<int> positions;
    for (const QString &group : text.split(QLatin1Char(';')))
        for (const QString &number : group.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            positions.append(number.toInt());
    return positions;
}

}  // namespace

class TestKestrian : public QObject {
    Q_OBJECT

private slots:
    void patternOfEveryLoopLength_data();
    void patternOfEveryLoopLength();
    void workedExample();
    void listsTheDrawnLoop_data();
    void listsTheDrawnLoop();
    void leavesSlotsAndDurationsAlone();
    void styleChoiceLocksGlobalDisplay();
    void shorterLoopKeepsOldEntriesOutOfTheListing();
};

void TestKestrian::patternOfEveryLoopLength_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("pattern");
    const char *table[] = {
        "1 1 1 1",
        "1 2 2 2; 2 2 2 2",
        "1 2 2 1; 2 3 1 2; 3 1 3 3",
        "1 2 2 4; 2 2 4 4; 3 2 2 4; 4 2 4 4",
        "1 2 2 4; 2 1 4 3; 3 5 1 2; 4 4 3 1; 5 3 5 5",
        "1 2 2 4; 2 6 4 2; 3 4 6 6; 4 2 2 4; 5 6 4 2; 6 4 6 6",
        "1 2 2 4; 2 6 4 1; 3 3 6 5; 4 7 1 2; 5 4 3 6; 6 1 5 3; 7 5 7 7",
        "1 2 2 4; 2 6 4 8; 3 2 6 4; 4 6 8 8; 5 2 2 4; 6 6 4 8; 7 2 6 4; 8 6 8 8",
        "1 2 2 4; 2 6 4 8; 3 1 6 3; 4 5 8 7; 5 9 1 2; 6 4 3 6; 7 8 5 1; 8 3 7 5; 9 7 9 9",
        "1 2 2 4; 2 6 4 8; 3 10 6 2; 4 4 8 6; 5 8 10 10; 6 2 2 4; 7 6 4 8; 8 10 6 2; 9 4 8 6; "
        "10 8 10 10",
        "1 2 2 4; 2 6 4 8; 3 10 6 1; 4 3 8 5; 5 7 10 9; 6 11 1 2; 7 4 3 6; 8 8 5 10; 9 1 7 3; "
        "10 5 9 7; 11 9 11 11",
        "1 2 2 4; 2 6 4 8; 3 10 6 12; 4 2 8 4; 5 6 10 8; 6 10 12 12; 7 2 2 4; 8 6 4 8; "
        "9 10 6 12; 10 2 8 4; 11 6 10 8; 12 10 12 12",
        "1 2 2 4; 2 6 4 8; 3 10 6 12; 4 1 8 3; 5 5 10 7; 6 9 12 11; 7 13 1 2; 8 4 3 6; "
        "9 8 5 10; 10 12 7 1; 11 3 9 5; 12 7 11 9; 13 11 13 13",
        "1 2 2 4; 2 6 4 8; 3 10 6 12; 4 14 8 2; 5 4 10 6; 6 8 12 10; 7 12 14 14; 8 2 2 4; "
        "9 6 4 8; 10 10 6 12; 11 14 8 2; 12 4 10 6; 13 8 12 10; 14 12 14 14",
        "1 2 2 4; 2 6 4 8; 3 10 6 12; 4 14 8 1; 5 3 10 5; 6 7 12 9; 7 11 14 13; 8 15 1 2; "
        "9 4 3 6; 10 8 5 10; 11 12 7 14; 12 1 9 3; 13 5 11 7; 14 9 13 11; 15 13 15 15",
        "1 2 2 4; 2 6 4 8; 3 10 6 12; 4 14 8 16; 5 2 10 4; 6 6 12 8; 7 10 14 12; 8 14 16 16; "
        "9 2 2 4; 10 6 4 8; 11 10 6 12; 12 14 8 16; 13 2 10 4; 14 6 12 8; 15 10 14 12; "
        "16 14 16 16",
    };
    for (int n = 1; n <= 16; ++n)
        QTest::addRow("%d", n) << n << QString::fromLatin1(table[n - 1]);
}

void TestKestrian::patternOfEveryLoopLength()
{
    QFETCH(int, n);
    QFETCH(QString, pattern);
    QCOMPARE(kestrianPattern(n), parsePattern(pattern));
}

void TestKestrian::workedExample()
{
    FakePlatform platform;
    MainState state = cMajor();
    chooseKestrianStyle(state);
    state.loopLengthText = QStringLiteral("3");
    // With the clock frozen here the draws are 2 and 8 of nine, then 0 of
    // three: worked out once from the generator's algorithm.
    platform.clock = 1000.248;
    generate(state, platform);

    QString expected = H;
    for (const char *note : {"E", "x", "x", "E", "x", "C", "E", "x", "C", "E", "C", "C"})
        expected += QStringLiteral("\r\n%1\t1").arg(QLatin1String(note));
    QCOMPARE(state.melodyListing.text(), expected);
    QCOMPARE(state.kestrianLoop[1], QStringLiteral("\r\nE\t1"));
    QVERIFY(state.kestrianLoop[0].isEmpty());
}

void TestKestrian::listsTheDrawnLoop_data()
{
    QTest::addColumn<int>("n");
    for (int n : {1, 2, 5, 16})
        QTest::addRow("%d", n) << n;
}

// Whatever the duration menu says, every entry is a quarter note, the listing
// holds 4N of them, and the group heads replay the loop in order.
void TestKestrian::listsTheDrawnLoop()
{
    QFETCH(int, n);
    FakePlatform platform;
    platform.clockStep = 0.001;
    MainState state = stateWithScale(2, 9);  // A Phygian
    globalDisplayCommand(state, DurationChoice::Whole);
    chooseKestrianStyle(state);
    state.loopLengthText = QString::number(n);
    generate(state, platform);

    const QStringList lines = state.melodyListing.text().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.first(), H);
    QCOMPARE(lines.size() - 1, 4 * n);
    for (int i = 1; i < lines.size(); ++i)
        QVERIFY2(lines[i].endsWith(QStringLiteral("\t1")), qPrintable(lines[i]));
    for (int k = 1; k <= n; ++k)
        QCOMPARE(QStringLiteral("\r\n") + lines[4 * (k - 1) + 1], state.kestrianLoop[k]);
    QCOMPARE(QStringLiteral("\r\n") + lines.last(), state.kestrianLoop[n]);
    const QStringList closing = {"\r\nA\t1", "\r\nC\t1", "\r\nE\t1"};
    QVERIFY(closing.contains(state.kestrianLoop[n]));
}

void TestKestrian::leavesSlotsAndDurationsAlone()
{
    FakePlatform platform;
    platform.clockStep = 0.001;
    MainState state = cMajor();
    state.loopLengthText = QStringLiteral("6");
    generate(state, platform);  // a Normal melody first
    const auto slotEntries = state.slotEntries;
    const auto slotDurations = state.slotDurations;
    const auto slotNotes = state.slotNotes;
    const qint16 nextSlot = state.nextSlot;
    const Duration dur = state.currentDuration;
    state.reduceItem.enabled = false;

    chooseKestrianStyle(state);
    state.loopLengthText = QStringLiteral("9");
    generate(state, platform);

    QCOMPARE(state.slotEntries, slotEntries);
    QCOMPARE(state.slotDurations, slotDurations);
    QCOMPARE(state.slotNotes, slotNotes);
    QCOMPARE(state.nextSlot, nextSlot);
    QCOMPARE(state.currentDuration, dur);
    QVERIFY(!state.reduceItem.enabled);
}

void TestKestrian::styleChoiceLocksGlobalDisplay()
{
    FakePlatform platform;
    MainState state = cMajor();
    globalDisplayCommand(state, DurationChoice::Half);
    chooseKestrianStyle(state);
    QVERIFY(state.kestrianStyleItem.checked);
    QVERIFY(!state.normalStyleItem.checked);
    chooseNormalStyle(state);
    QVERIFY(state.normalStyleItem.checked);
    QVERIFY(!state.kestrianStyleItem.checked);

    state.loopLengthText = QStringLiteral("3");
    generate(state, platform);
    for (const MenuItem *item : {&state.quarterNotesItem, &state.halfNotesItem, &state.wholeNotesItem,
                                 &state.randomDurationsItem, &state.manualDurationsItem})
        QVERIFY(!item->enabled);
    QVERIFY(state.halfNotesItem.checked);
    QCOMPARE(state.slotDurations[2], Duration::Half);  // the checked item still decides
    QVERIFY(state.reduceItem.enabled);
}

void TestKestrian::shorterLoopKeepsOldEntriesOutOfTheListing()
{
    FakePlatform platform;
    MainState state = cMajor();
    chooseKestrianStyle(state);
    state.loopLengthText = QStringLiteral("8");
    generate(state, platform);
    for (int k = 4; k <= 8; ++k)
        state.kestrianLoop[k] = QStringLiteral("\r\nold %1").arg(k);
    state.loopLengthText = QStringLiteral("3");
    generate(state, platform);
    QVERIFY(!state.melodyListing.text().contains(QStringLiteral("old")));
    QCOMPARE(state.kestrianLoop[8], QStringLiteral("\r\nold 8"));
}

QTEST_APPLESS_MAIN(TestKestrian)
#include "test_kestrian.moc"
