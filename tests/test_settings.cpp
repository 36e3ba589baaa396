// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/main_state.h"
#include "core/scale.h"
#include "settings/settings_panel.h"
#include "support/fake_platform.h"

#include <QSet>
#include <QTest>

Q_DECLARE_METATYPE(Setting)

namespace {

const QStringList kLoopLengths = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                  "9", "10", "11", "12", "13", "14", "15", "16"};
const QStringList kTimeSignatures = {"2/2", "2/4", "3/4", "4/4", "5/4", "6/8", "7/4"};
const QStringList kModes = {"Major", "Dorian", "Phygian", "Lydian", "Mixolydian", "Minor",
                            "Locrian"};
const QStringList kKeys = {"C", "C#/Db", "D", "D#/Eb", "E", "F",
                           "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B"};

MainState startedState()
{
    MainState state;
    loadStuff(state);
    return state;
}

ComboBox &listOf(MainState &state, Setting setting)
{
    switch (setting) {
    case Setting::LoopLength: return state.cmbTop;
    case Setting::TimeSignature: return state.cmbBottem;
    case Setting::Mode: return state.cmbMode;
    case Setting::Key: break;
    }
    return state.cmbKey;
}

QString displayOf(const MainState &state, Setting setting)
{
    switch (setting) {
    case Setting::LoopLength: return state.lblTopNum;
    case Setting::TimeSignature: return state.lblBottemNum;
    case Setting::Mode: return state.lblModeVal;
    case Setting::Key: break;
    }
    return state.lblKeyVal;
}

// The 17 controls that Automatic locks, by name, so a failure names the culprit.
QList<QPair<QString, bool>> settingsControls(const MainState &s)
{
    return {{"cmbTop", s.cmbTop.enabled},     {"cmbBottem", s.cmbBottem.enabled},
            {"cmbMode", s.cmbMode.enabled},   {"cmbKey", s.cmbKey.enabled},
            {"optMLoop", s.optMLoop.enabled}, {"optRLoop", s.optRLoop.enabled},
            {"optMan", s.optMan.enabled},     {"optRan", s.optRan.enabled},
            {"optMM", s.optMM.enabled},       {"optMR", s.optMR.enabled},
            {"optMK", s.optMK.enabled},       {"optRK", s.optRK.enabled},
            {"timSig", s.timSig.enabled},     {"mode", s.mode.enabled},
            {"key", s.key.enabled},           {"manMel", s.manMel.enabled},
            {"nInLoop", s.nInLoop.enabled}};
}

void verifySettingsControls(const MainState &state, bool enabled, const QString &except = {})
{
    for (const auto &[name, isEnabled] : settingsControls(state)) {
        const bool expected = name == except ? !enabled : enabled;
        QVERIFY2(isEnabled == expected, qPrintable(name));
    }
}

QStringList degreeNames(const MainState &state)
{
    return QStringList(state.lblnote.begin(), state.lblnote.end());
}

// The fresh panel of start-up and New: entries once each, prompts, nothing
// selected, empty display fields, the locked controls disabled.
void verifyFreshPanel(const MainState &state)
{
    QCOMPARE(state.cmbTop.entries, kLoopLengths);
    QCOMPARE(state.cmbBottem.entries, kTimeSignatures);
    QCOMPARE(state.cmbMode.entries, kModes);
    QCOMPARE(state.cmbKey.entries, kKeys);
    QCOMPARE(QStringList(state.noteNames.begin(), state.noteNames.end()), kKeys);
    for (const ComboBox *list : {&state.cmbTop, &state.cmbBottem, &state.cmbMode, &state.cmbKey})
        QCOMPARE(list->selected, -1);
    QCOMPARE(state.cmbTop.editText, QString("# of Notes"));
    QCOMPARE(state.cmbBottem.editText, QString("Time Signature"));
    QCOMPARE(state.cmbMode.editText, QString("Mode"));
    QCOMPARE(state.cmbKey.editText, QString("Key"));
    for (const QString &field : {state.lblTopNum, state.lblBottemNum, state.lblModeVal,
                                 state.lblKeyVal, state.lblKeyHead})
        QVERIFY(field.isEmpty());
    QCOMPARE(degreeNames(state), QStringList(8));
    QVERIFY(state.optManual.selected);
    QVERIFY(!state.optAutomatic.selected);
    verifySettingsControls(state, true, "cmbKey");
    for (const Control *command : state.degreeCommands())
        QVERIFY(!command->enabled);
    QVERIFY(!state.mnuReduc.enabled);
    QVERIFY(!state.optQurtNo.enabled);
    QVERIFY(!state.optHalfNo.enabled);
    QVERIFY(!state.optWholeNo.enabled);
}

}  // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void freshAfterStartupAndManyNews();
    void selectEntry_data();
    void selectEntry();
    void selectingAgainRunsTheBehaviourAgain();
    void manualButtonClearsTheListOnly();
    void randomDrawsReachEveryPosition_data();
    void randomDrawsReachEveryPosition();
    void randomButtonSelectsItsPair();
    void automaticFillsAllAndLocks();
    void manualAfterAutomaticUnlocksAndKeepsValues();
    void manualEnablesKeyListWithoutMode();
    void newKeepsTheWindowVariables();
};

void TestSettings::freshAfterStartupAndManyNews()
{
    MainState state = startedState();
    QCOMPARE(state.Text1.text(), QString("Note\tDuration\r\n"));
    verifyFreshPanel(state);

    FakePlatform platform;
    for (int i = 0; i < 5; ++i) {
        automatic(state, platform);
        newMelody(state);
        verifyFreshPanel(state);
        QCOMPARE(state.Text1.text(), QString("Note\tDuration"));
    }
}

void TestSettings::selectEntry_data()
{
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");
    QTest::newRow("loop 16") << Setting::LoopLength << 15 << "16";
    QTest::newRow("loop 1") << Setting::LoopLength << 0 << "1";
    QTest::newRow("6/8") << Setting::TimeSignature << 5 << "6/8";
    QTest::newRow("Locrian") << Setting::Mode << 6 << "Locrian";
    QTest::newRow("B") << Setting::Key << 11 << "B";
}

void TestSettings::selectEntry()
{
    QFETCH(Setting, setting);
    QFETCH(int, position);
    QFETCH(QString, shown);
    MainState state = startedState();
    ::selectEntry(state, setting, position);
    QCOMPARE(listOf(state, setting).selected, position);
    QCOMPARE(listOf(state, setting).editText, shown);
    QCOMPARE(displayOf(state, setting), shown);
    if (setting == Setting::Mode)
        QVERIFY(state.cmbKey.enabled);
    if (setting == Setting::Key) {
        QCOMPARE(state.lblKeyHead, shown);
        QCOMPARE(state.lblnote[0], shown);
        QVERIFY(state.cmdRoot.enabled);
    }
    // Loop length and time signature only show their choice.
    if (setting == Setting::LoopLength || setting == Setting::TimeSignature) {
        QVERIFY(!state.cmbKey.enabled);
        QVERIFY(!state.cmdRoot.enabled);
    }
}

void TestSettings::selectingAgainRunsTheBehaviourAgain()
{
    MainState state = startedState();
    ::selectEntry(state, Setting::Mode, 1);  // Dorian
    ::selectEntry(state, Setting::Key, 2);   // D
    ::selectEntry(state, Setting::TimeSignature, 5);
    // Open puts other texts into the display fields without touching the lists.
    state.lblBottemNum = "9/9";
    state.lblnote = {};
    ::selectEntry(state, Setting::TimeSignature, 5);
    ::selectEntry(state, Setting::Key, 2);
    QCOMPARE(state.lblBottemNum, QString("6/8"));
    QCOMPARE(degreeNames(state), QStringList({"D", "E", "F", "G", "A", "B", "C", "D"}));

    // A position outside the list selects nothing.
    ::selectEntry(state, Setting::LoopLength, 16);
    ::selectEntry(state, Setting::LoopLength, -1);
    QCOMPARE(state.cmbTop.selected, -1);
    QVERIFY(state.lblTopNum.isEmpty());
}

void TestSettings::manualButtonClearsTheListOnly()
{
    MainState state = startedState();
    FakePlatform platform;
    randomButton(state, platform, Setting::LoopLength);
    const QString drawn = state.lblTopNum;
    QVERIFY(!drawn.isEmpty());

    manualButton(state, Setting::LoopLength);
    QCOMPARE(state.cmbTop.selected, -1);
    QCOMPARE(state.cmbTop.editText, QString());
    QVERIFY(state.cmbTop.enabled);
    QCOMPARE(state.lblTopNum, drawn);
    QVERIFY(state.optMLoop.selected);
    QVERIFY(!state.optRLoop.selected);
}

void TestSettings::randomDrawsReachEveryPosition_data()
{
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("loop length") << Setting::LoopLength << kLoopLengths;
    QTest::newRow("time signature") << Setting::TimeSignature << kTimeSignatures;
    QTest::newRow("mode") << Setting::Mode << kModes;
    QTest::newRow("key") << Setting::Key << kKeys;
}

void TestSettings::randomDrawsReachEveryPosition()
{
    QFETCH(Setting, setting);
    QFETCH(QStringList, entries);
    MainState state = startedState();
    FakePlatform platform;  // frozen clock: the draws must vary all the same
    QSet<QString> seen;
    for (int i = 0; i < 2000 && seen.size() < entries.size(); ++i) {
        randomButton(state, platform, setting);
        const ComboBox &list = listOf(state, setting);
        QVERIFY(list.hasSelection());
        QCOMPARE(list.selectedText(), displayOf(state, setting));
        QCOMPARE(list.editText, displayOf(state, setting));
        seen.insert(displayOf(state, setting));
    }
    QCOMPARE(seen, QSet<QString>(entries.begin(), entries.end()));
}

void TestSettings::randomButtonSelectsItsPair()
{
    MainState state = startedState();
    FakePlatform platform;
    randomButton(state, platform, Setting::Key);
    QVERIFY(state.optRK.selected);
    QVERIFY(!state.optMK.selected);
    QVERIFY(state.cmbKey.hasSelection());
    // The other pairs stay on Manual.
    QVERIFY(state.optMLoop.selected && state.optMan.selected && state.optMM.selected);
}

void TestSettings::automaticFillsAllAndLocks()
{
    MainState state = startedState();
    state.optRLoop.selected = true;  // a Random button chosen before
    state.optMLoop.selected = false;
    FakePlatform platform;
    automatic(state, platform);

    QVERIFY(kLoopLengths.contains(state.lblTopNum));
    QVERIFY(kTimeSignatures.contains(state.lblBottemNum));
    QVERIFY(kModes.contains(state.lblModeVal));
    QVERIFY(kKeys.contains(state.lblKeyVal));
    QCOMPARE(state.lblKeyHead, state.lblKeyVal);

    // The scale was built with the drawn mode: the same choice by hand gives
    // the same eight names.
    MainState byHand = startedState();
    ::selectEntry(byHand, Setting::Mode, state.cmbMode.selected);
    ::selectEntry(byHand, Setting::Key, state.cmbKey.selected);
    QCOMPARE(degreeNames(state), degreeNames(byHand));
    for (const QString &name : state.lblnote)
        QVERIFY(!name.isEmpty());

    for (const Control *command : state.degreeCommands())
        QVERIFY(command->enabled);
    verifySettingsControls(state, false);
    QVERIFY(state.optAutomatic.selected);
    QVERIFY(state.optAutomatic.enabled);
    QVERIFY(!state.optManual.selected);
    // Each Manual/Random pair keeps its button.
    QVERIFY(state.optRLoop.selected && !state.optMLoop.selected);
    QVERIFY(state.optMan.selected && !state.optRan.selected);
    QVERIFY(state.optMM.selected && !state.optMR.selected);
    QVERIFY(state.optMK.selected && !state.optRK.selected);
}

void TestSettings::manualAfterAutomaticUnlocksAndKeepsValues()
{
    MainState state = startedState();
    FakePlatform platform;
    automatic(state, platform);
    const MainState drawn = state;

    manualBehaviour(state);
    verifySettingsControls(state, true);
    QVERIFY(state.optManual.selected);
    QVERIFY(!state.optAutomatic.selected);
    QCOMPARE(state.lblTopNum, drawn.lblTopNum);
    QCOMPARE(state.lblBottemNum, drawn.lblBottemNum);
    QCOMPARE(state.lblModeVal, drawn.lblModeVal);
    QCOMPARE(state.lblKeyVal, drawn.lblKeyVal);
    QCOMPARE(degreeNames(state), degreeNames(drawn));
    QCOMPARE(state.cmbTop.selected, drawn.cmbTop.selected);
    QCOMPARE(state.rVal, drawn.rVal);  // nothing drawn
}

void TestSettings::manualEnablesKeyListWithoutMode()
{
    MainState state = startedState();
    QVERIFY(!state.cmbKey.enabled);
    manualBehaviour(state);
    QVERIFY(state.cmbKey.enabled);
    QVERIFY(state.lblModeVal.isEmpty());
}

void TestSettings::newKeepsTheWindowVariables()
{
    MainState state = startedState();
    FakePlatform platform;
    randomButton(state, platform, Setting::Mode);  // Random stays selected across New
    automatic(state, platform);
    state.rVal = 5;
    state.npVal = 7;
    state.dur = 4;
    state.saveStat = -1;
    state.filnam = "tn.Dat";
    state.filNam2 = "/tmp/x.tnf";
    state.melodyStream.path = "/tmp/x.tnf";
    state.degreeIndex = 7;
    state.melNotes[3] = "E";
    state.loopEntries[2] = "\r\nD\t1";
    state.slotDurs[4] = 2;
    state.slotEntries[4] = "\r\nG\t2";
    state.fileLines = QStringList{"a", "b"};
    state.mnukestrian = {true, true};
    state.mnunormal = {false, true};
    state.mnuRanPic = {true, false};
    state.optHalfNo.selected = true;
    state.mnuReduc.enabled = true;
    const MainState before = state;

    newMelody(state);

    verifyFreshPanel(state);
    QCOMPARE(state.Text1.text(), QString("Note\tDuration"));
    QCOMPARE(state.rVal, before.rVal);
    QCOMPARE(state.npVal, before.npVal);
    QCOMPARE(state.dur, before.dur);
    QCOMPARE(state.saveStat, before.saveStat);
    QCOMPARE(state.filnam, before.filnam);
    QCOMPARE(state.filNam2, before.filNam2);
    QCOMPARE(state.melodyStream.path, before.melodyStream.path);
    QCOMPARE(state.degreeIndex, before.degreeIndex);
    QCOMPARE(state.melNotes, before.melNotes);
    QCOMPARE(state.loopEntries, before.loopEntries);
    QCOMPARE(state.slotDurs, before.slotDurs);
    QCOMPARE(state.slotEntries, before.slotEntries);
    QCOMPARE(state.modeSteps, before.modeSteps);
    QCOMPARE(state.fileLines, before.fileLines);
    QVERIFY(state.mnukestrian.checked && !state.mnunormal.checked);
    QVERIFY(state.mnuRanPic.checked && !state.mnuRanPic.enabled);
    QVERIFY(state.optHalfNo.selected);
    QVERIFY(state.optMR.selected && !state.optMM.selected);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
