// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modes.h"
#include "core/scale.h"
#include "settings/scale_selection.h"
#include "state/main_state.h"

#include <QTest>

#include <array>

namespace {

// A state with the note-name table filled and the lists holding their
// entries, as start-up leaves them.
MainState freshState()
{
    MainState state;
    fillChromaticNames(state);
    state.modeList.entries = modes::listEntries();
    for (const QString &name : scale::kChromaticNames)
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

const std::array<qint16, 7> kDorianSteps = {2, 1, 2, 2, 2, 1, 2};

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
    void everyKeyWithEveryMode_data();
    void everyKeyWithEveryMode();
    void buildScaleRenamesEveryDegreeAboveTheRoot_data();
    void buildScaleRenamesEveryDegreeAboveTheRoot();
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
    const int keyPosition = int(std::find(scale::kChromaticNames.begin(), scale::kChromaticNames.end(), key)
                                - scale::kChromaticNames.begin());
    choose(state, int(modes::listEntries().indexOf(mode)), keyPosition);

    QCOMPARE(degreeNames(state), names);
    QCOMPARE(state.modeText, mode);
    QCOMPARE(state.keyText, key);
    QCOMPARE(state.keyHeadText, key);
    for (const Control &command : state.degreeCommands)
        QVERIFY(command.enabled);
}

void TestScale::everyKeyWithEveryMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("names");
    // The degree names of every key in every mode, worked out from the mode's
    // whole (2) and half (1) steps, root to octave.
    const auto row = [](const char *mode, const char *key, const char *names) {
        QTest::addRow("%s %s", key, mode) << QString::fromLatin1(mode) << QString::fromLatin1(key)
                                          << QString::fromLatin1(names).split(u' ');
    };
    // Major: 2 2 1 2 2 2 1
    row("Major", "C", "C D E F G A B C");
    row("Major", "C#/Db", "C#/Db D#/Eb F F#/Gb G#/Ab A#/Bb C C#/Db");
    row("Major", "D", "D E F#/Gb G A B C#/Db D");
    row("Major", "D#/Eb", "D#/Eb F G G#/Ab A#/Bb C D D#/Eb");
    row("Major", "E", "E F#/Gb G#/Ab A B C#/Db D#/Eb E");
    row("Major", "F", "F G A A#/Bb C D E F");
    row("Major", "F#/Gb", "F#/Gb G#/Ab A#/Bb B C#/Db D#/Eb F F#/Gb");
    row("Major", "G", "G A B C D E F#/Gb G");
    row("Major", "G#/Ab", "G#/Ab A#/Bb C C#/Db D#/Eb F G G#/Ab");
    row("Major", "A", "A B C#/Db D E F#/Gb G#/Ab A");
    row("Major", "A#/Bb", "A#/Bb C D D#/Eb F G A A#/Bb");
    row("Major", "B", "B C#/Db D#/Eb E F#/Gb G#/Ab A#/Bb B");
    // Dorian: 2 1 2 2 2 1 2
    row("Dorian", "C", "C D D#/Eb F G A A#/Bb C");
    row("Dorian", "C#/Db", "C#/Db D#/Eb E F#/Gb G#/Ab A#/Bb B C#/Db");
    row("Dorian", "D", "D E F G A B C D");
    row("Dorian", "D#/Eb", "D#/Eb F F#/Gb G#/Ab A#/Bb C C#/Db D#/Eb");
    row("Dorian", "E", "E F#/Gb G A B C#/Db D E");
    row("Dorian", "F", "F G G#/Ab A#/Bb C D D#/Eb F");
    row("Dorian", "F#/Gb", "F#/Gb G#/Ab A B C#/Db D#/Eb E F#/Gb");
    row("Dorian", "G", "G A A#/Bb C D E F G");
    row("Dorian", "G#/Ab", "G#/Ab A#/Bb B C#/Db D#/Eb F F#/Gb G#/Ab");
    row("Dorian", "A", "A B C D E F#/Gb G A");
    row("Dorian", "A#/Bb", "A#/Bb C C#/Db D#/Eb F G G#/Ab A#/Bb");
    row("Dorian", "B", "B C#/Db D E F#/Gb G#/Ab A B");
    // Phygian: 1 2 2 2 1 2 2
    row("Phygian", "C", "C C#/Db D#/Eb F G G#/Ab A#/Bb C");
    row("Phygian", "C#/Db", "C#/Db D E F#/Gb G#/Ab A B C#/Db");
    row("Phygian", "D", "D D#/Eb F G A A#/Bb C D");
    row("Phygian", "D#/Eb", "D#/Eb E F#/Gb G#/Ab A#/Bb B C#/Db D#/Eb");
    row("Phygian", "E", "E F G A B C D E");
    row("Phygian", "F", "F F#/Gb G#/Ab A#/Bb C C#/Db D#/Eb F");
    row("Phygian", "F#/Gb", "F#/Gb G A B C#/Db D E F#/Gb");
    row("Phygian", "G", "G G#/Ab A#/Bb C D D#/Eb F G");
    row("Phygian", "G#/Ab", "G#/Ab A B C#/Db D#/Eb E F#/Gb G#/Ab");
    row("Phygian", "A", "A A#/Bb C D E F G A");
    row("Phygian", "A#/Bb", "A#/Bb B C#/Db D#/Eb F F#/Gb G#/Ab A#/Bb");
    row("Phygian", "B", "B C D E F#/Gb G A B");
    // Lydian: 2 2 2 1 2 2 1
    row("Lydian", "C", "C D E F#/Gb G A B C");
    row("Lydian", "C#/Db", "C#/Db D#/Eb F G G#/Ab A#/Bb C C#/Db");
    row("Lydian", "D", "D E F#/Gb G#/Ab A B C#/Db D");
    row("Lydian", "D#/Eb", "D#/Eb F G A A#/Bb C D D#/Eb");
    row("Lydian", "E", "E F#/Gb G#/Ab A#/Bb B C#/Db D#/Eb E");
    row("Lydian", "F", "F G A B C D E F");
    row("Lydian", "F#/Gb", "F#/Gb G#/Ab A#/Bb C C#/Db D#/Eb F F#/Gb");
    row("Lydian", "G", "G A B C#/Db D E F#/Gb G");
    row("Lydian", "G#/Ab", "G#/Ab A#/Bb C D D#/Eb F G G#/Ab");
    row("Lydian", "A", "A B C#/Db D#/Eb E F#/Gb G#/Ab A");
    row("Lydian", "A#/Bb", "A#/Bb C D E F G A A#/Bb");
    row("Lydian", "B", "B C#/Db D#/Eb F F#/Gb G#/Ab A#/Bb B");
    // Mixolydian: 2 2 1 2 2 1 2
    row("Mixolydian", "C", "C D E F G A A#/Bb C");
    row("Mixolydian", "C#/Db", "C#/Db D#/Eb F F#/Gb G#/Ab A#/Bb B C#/Db");
    row("Mixolydian", "D", "D E F#/Gb G A B C D");
    row("Mixolydian", "D#/Eb", "D#/Eb F G G#/Ab A#/Bb C C#/Db D#/Eb");
    row("Mixolydian", "E", "E F#/Gb G#/Ab A B C#/Db D E");
    row("Mixolydian", "F", "F G A A#/Bb C D D#/Eb F");
    row("Mixolydian", "F#/Gb", "F#/Gb G#/Ab A#/Bb B C#/Db D#/Eb E F#/Gb");
    row("Mixolydian", "G", "G A B C D E F G");
    row("Mixolydian", "G#/Ab", "G#/Ab A#/Bb C C#/Db D#/Eb F F#/Gb G#/Ab");
    row("Mixolydian", "A", "A B C#/Db D E F#/Gb G A");
    row("Mixolydian", "A#/Bb", "A#/Bb C D D#/Eb F G G#/Ab A#/Bb");
    row("Mixolydian", "B", "B C#/Db D#/Eb E F#/Gb G#/Ab A B");
    // Minor: 2 1 2 2 1 2 2
    row("Minor", "C", "C D D#/Eb F G G#/Ab A#/Bb C");
    row("Minor", "C#/Db", "C#/Db D#/Eb E F#/Gb G#/Ab A B C#/Db");
    row("Minor", "D", "D E F G A A#/Bb C D");
    row("Minor", "D#/Eb", "D#/Eb F F#/Gb G#/Ab A#/Bb B C#/Db D#/Eb");
    row("Minor", "E", "E F#/Gb G A B C D E");
    row("Minor", "F", "F G G#/Ab A#/Bb C C#/Db D#/Eb F");
    row("Minor", "F#/Gb", "F#/Gb G#/Ab A B C#/Db D E F#/Gb");
    row("Minor", "G", "G A A#/Bb C D D#/Eb F G");
    row("Minor", "G#/Ab", "G#/Ab A#/Bb B C#/Db D#/Eb E F#/Gb G#/Ab");
    row("Minor", "A", "A B C D E F G A");
    row("Minor", "A#/Bb", "A#/Bb C C#/Db D#/Eb F F#/Gb G#/Ab A#/Bb");
    row("Minor", "B", "B C#/Db D E F#/Gb G A B");
    // Locrian: 1 2 2 1 2 2 2
    row("Locrian", "C", "C C#/Db D#/Eb F F#/Gb G#/Ab A#/Bb C");
    row("Locrian", "C#/Db", "C#/Db D E F#/Gb G A B C#/Db");
    row("Locrian", "D", "D D#/Eb F G G#/Ab A#/Bb C D");
    row("Locrian", "D#/Eb", "D#/Eb E F#/Gb G#/Ab A B C#/Db D#/Eb");
    row("Locrian", "E", "E F G A A#/Bb C D E");
    row("Locrian", "F", "F F#/Gb G#/Ab A#/Bb B C#/Db D#/Eb F");
    row("Locrian", "F#/Gb", "F#/Gb G A B C D E F#/Gb");
    row("Locrian", "G", "G G#/Ab A#/Bb C C#/Db D#/Eb F G");
    row("Locrian", "G#/Ab", "G#/Ab A B C#/Db D E F#/Gb G#/Ab");
    row("Locrian", "A", "A A#/Bb C D D#/Eb F G A");
    row("Locrian", "A#/Bb", "A#/Bb B C#/Db D#/Eb E F#/Gb G#/Ab A#/Bb");
    row("Locrian", "B", "B C D E F G A B");
}

// The checks of the worked scales, on the whole table.
void TestScale::everyKeyWithEveryMode()
{
    workedScales();
}

void TestScale::buildScaleRenamesEveryDegreeAboveTheRoot_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("names");
    // The root is the key list's to write; buildScale writes the seven above
    // it, counting the pitch round past B.
    QTest::newRow("D Dorian") << 1 << 2 << QStringList{"old", "E", "F", "G", "A", "B", "C", "D"};
    QTest::newRow("B Locrian") << 6 << 11 << QStringList{"old", "C", "D", "E", "F", "G", "A", "B"};
    QTest::newRow("F#/Gb Lydian")
        << 3 << 6 << QStringList{"old", "G#/Ab", "A#/Bb", "C", "C#/Db", "D#/Eb", "F", "F#/Gb"};
}

// Over names left from another scale, every degree from the second to the
// octave is named anew, each in its own place.
void TestScale::buildScaleRenamesEveryDegreeAboveTheRoot()
{
    QFETCH(int, mode);
    QFETCH(int, key);
    QFETCH(QStringList, names);
    MainState state = freshState();
    state.degreeNames.fill(QStringLiteral("old"));
    state.modeList.selected = mode;
    setModeSteps(state);
    state.keyList.selected = key;

    buildScale(state);
    QCOMPARE(degreeNames(state), names);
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
    QCOMPARE(state.modeSteps, (std::array<qint16, 7>{1, 2, 2, 1, 2, 2, 2}));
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
    QCOMPARE(state.modeSteps, kDorianSteps);
    QCOMPARE(degreeNames(state), before);

    qint16 pitch = 42;
    readKeyPitch(state, pitch);
    QCOMPARE(pitch, qint16(42));
    state.modeList.selected = 7;
    setModeSteps(state);
    QCOMPARE(state.modeSteps, kDorianSteps);
}

QTEST_APPLESS_MAIN(TestScale)
#include "test_scale.moc"
