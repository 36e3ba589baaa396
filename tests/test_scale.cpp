// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/main_state.h"
#include "core/modes.h"
#include "core/scale.h"

#include <QTest>

namespace {

// A state with the note-name table filled and the lists holding their
// entries, as start-up leaves them.
MainState freshState()
{
    MainState state;
    fillChromaticNames(state);
    state.modeList.entries = modes::listEntries();
    for (const QString &name : scale::kNoteNames)
        state.keyList.entries.append(name);
    return state;
}

void choose(MainState &state, int mode, int key)
{
    state.modeList.selected = mode;
    modeSelection(state);
    state.keyList.selected = key;
    keySelection(state);
}

QStringList degreeNames(const MainState &state)
{
    return QStringList(state.degreeNames.begin(), state.degreeNames.end());
}

}  // namespace

class TestScale : public QObject {
    Q_OBJECT

private slots:
    void workedScales_data();
    void workedScales();
    void everyKeyWithEveryMode();
    void modeSelectionEnablesKeyListOnly();
    void newModeKeepsNamesUntilKeyChosenAgain();
    void keyWithStartupStepsNamesEveryDegreeAfterKey();
    void nothingSelectedChangesNothing();
};

void TestScale::workedScales_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("names");
    // Worked by hand from each mode's whole and half steps: every mode on C,
    // and on a second key whose scale passes "B".
    const auto row = [](const char *mode, const char *key, QStringList names) {
        QTest::addRow("%s %s", key, mode) << QString::fromLatin1(mode) << QString::fromLatin1(key)
                                          << names;
    };
    row("Major", "C", {"C", "D", "E", "F", "G", "A", "B", "C"});
    row("Major", "A", {"A", "B", "C#/Db", "D", "E", "F#/Gb", "G#/Ab", "A"});
    row("Major", "B", {"B", "C#/Db", "D#/Eb", "E", "F#/Gb", "G#/Ab", "A#/Bb", "B"});
    row("Dorian", "C", {"C", "D", "D#/Eb", "F", "G", "A", "A#/Bb", "C"});
    row("Dorian", "D", {"D", "E", "F", "G", "A", "B", "C", "D"});
    row("Phygian", "C", {"C", "C#/Db", "D#/Eb", "F", "G", "G#/Ab", "A#/Bb", "C"});
    row("Phygian", "E", {"E", "F", "G", "A", "B", "C", "D", "E"});
    row("Lydian", "C", {"C", "D", "E", "F#/Gb", "G", "A", "B", "C"});
    row("Lydian", "F", {"F", "G", "A", "B", "C", "D", "E", "F"});
    row("Lydian", "E", {"E", "F#/Gb", "G#/Ab", "A#/Bb", "B", "C#/Db", "D#/Eb", "E"});
    row("Mixolydian", "C", {"C", "D", "E", "F", "G", "A", "A#/Bb", "C"});
    row("Mixolydian", "G", {"G", "A", "B", "C", "D", "E", "F", "G"});
    row("Mixolydian", "F#/Gb", {"F#/Gb", "G#/Ab", "A#/Bb", "B", "C#/Db", "D#/Eb", "E", "F#/Gb"});
    row("Minor", "C", {"C", "D", "D#/Eb", "F", "G", "G#/Ab", "A#/Bb", "C"});
    row("Minor", "A", {"A", "B", "C", "D", "E", "F", "G", "A"});
    row("Minor", "A#/Bb", {"A#/Bb", "C", "C#/Db", "D#/Eb", "F", "F#/Gb", "G#/Ab", "A#/Bb"});
    row("Locrian", "C", {"C", "C#/Db", "D#/Eb", "F", "F#/Gb", "G#/Ab", "A#/Bb", "C"});
    row("Locrian", "B", {"B", "C", "D", "E", "F", "G", "A", "B"});
}

void TestScale::workedScales()
{
    QFETCH(QString, mode);
    QFETCH(QString, key);
    QFETCH(QStringList, names);
    MainState state = freshState();
    const int keyPosition = int(std::find(scale::kNoteNames.begin(), scale::kNoteNames.end(), key)
                                - scale::kNoteNames.begin());
    choose(state, int(modes::listEntries().indexOf(mode)), keyPosition);

    QCOMPARE(degreeNames(state), names);
    QCOMPARE(state.modeText, mode);
    QCOMPARE(state.keyText, key);
    QCOMPARE(state.keyHeadText, key);
    QCOMPARE(state.degreeIndex, qint16(7));
    for (const Control &command : state.degreeCommands)
        QVERIFY(command.enabled);
}

void TestScale::everyKeyWithEveryMode()
{
    const QStringList table(scale::kNoteNames.begin(), scale::kNoteNames.end());
    for (int mode = 0; mode < 7; ++mode) {
        for (int key = 0; key < 12; ++key) {
            MainState state = freshState();
            choose(state, mode, key);
            const QStringList names = degreeNames(state);
            const QByteArray where = (modes::listEntries()[mode] + QLatin1Char(' ') + table[key]).toUtf8();
            QVERIFY2(state.degreeNames[0] == table[key], where.constData());
            QVERIFY2(state.degreeNames[7] == state.degreeNames[0], where.constData());
            // Seven distinct letters: each name is a table entry, the scale
            // climbs by the mode's steps.
            int pitch = key;
            for (int degree = 1; degree < 8; ++degree) {
                pitch = (pitch + modes::kModes[mode].steps[degree - 1]) % 12;
                QVERIFY2(table.contains(names[degree]), where.constData());
                QVERIFY2(names[degree] == table[pitch], where.constData());
            }
        }
    }
}

void TestScale::modeSelectionEnablesKeyListOnly()
{
    MainState state = freshState();
    state.keyList.enabled = false;
    for (Control &command : state.degreeCommands)
        command.enabled = false;

    state.modeList.selected = 6;
    modeSelection(state);
    QCOMPARE(state.modeText, QStringLiteral("Locrian"));
    QCOMPARE(state.modeSteps, modes::kModes[6].steps);
    QVERIFY(state.keyList.enabled);
    for (const Control &command : state.degreeCommands)
        QVERIFY(!command.enabled);
    QVERIFY(state.degreeNames[1].isEmpty());
}

void TestScale::newModeKeepsNamesUntilKeyChosenAgain()
{
    MainState state = freshState();
    choose(state, 0, 0);  // C Major
    const QStringList major = degreeNames(state);
    state.modeList.selected = 5;  // Minor
    modeSelection(state);
    QCOMPARE(degreeNames(state), major);
    keySelection(state);
    QCOMPARE(degreeNames(state),
             (QStringList{"C", "D", "D#/Eb", "F", "G", "G#/Ab", "A#/Bb", "C"}));
}

void TestScale::keyWithStartupStepsNamesEveryDegreeAfterKey()
{
    MainState state = freshState();
    state.keyList.selected = 4;  // E, while the mode steps are still all zero
    keySelection(state);
    QCOMPARE(degreeNames(state), QStringList(8, QStringLiteral("E")));
}

void TestScale::nothingSelectedChangesNothing()
{
    MainState state = freshState();
    choose(state, 1, 2);  // D Dorian
    const QStringList before = degreeNames(state);
    state.modeList.selected = -1;
    modeSelection(state);
    state.keyList.selected = -1;
    keySelection(state);
    QCOMPARE(state.modeText, QStringLiteral("Dorian"));
    QCOMPARE(state.modeSteps, modes::kModes[1].steps);
    QCOMPARE(degreeNames(state), before);

    qint16 pitch = 42;
    readKeyPitch(state, pitch);
    QCOMPARE(pitch, qint16(42));
    state.modeList.selected = 7;
    setModeSteps(state);
    QCOMPARE(state.modeSteps, modes::kModes[1].steps);
}

QTEST_APPLESS_MAIN(TestScale)
#include "test_scale.moc"
