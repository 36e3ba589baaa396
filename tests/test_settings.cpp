// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scale.h"
#include "settings/settings_panel.h"
#include "state/main_state.h"
#include "testsupport/fake_platform.h"

#include <QSet>
#include <QTest>

// Registers Setting with Qt's meta-type system so QTest::addColumn<Setting> and QFETCH can carry
// it through the data-driven rows below.
Q_DECLARE_METATYPE(Setting)

namespace {

// Expected loop-length entries in list order; a position given to selectEntry indexes this list,
// so position 15 shows "16" and 0 shows "1".
const QStringList kLoopLengths = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                  "9", "10", "11", "12", "13", "14", "15", "16"};
const QStringList kTimeSignatures = {"2/2", "2/4", "3/4", "4/4", "5/4", "6/8", "7/4"};
const QStringList kModes = {"Major", "Dorian", "Phygian", "Lydian", "Mixolydian", "Minor",
                            "Locrian"};
// The key list and the chromatic name table must both equal these twelve names in this order.
const QStringList kKeys = {"C", "C#/Db", "D", "D#/Eb", "E", "F",
                           "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B"};

// Every test builds its state here so the lists are filled and the panel is in its start-up
// condition before any action; each call returns an independent state.
MainState startedState()
{
    MainState state;
    prepareSettingsPanel(state);
    return state;
}

// Maps a Setting to its combo box. Key breaks out of the switch to the trailing return, so every
// value, including one matching no case, yields a reference.
ComboBox &listOf(MainState &state, Setting setting)
{
    switch (setting) {
    case Setting::LoopLength: return state.loopLengthList;
    case Setting::TimeSignature: return state.timeSignatureList;
    case Setting::Mode: return state.modeList;
    case Setting::Key: break;
    }
    return state.keyList;
}

// Same mapping as listOf, but for the display field that shows the chosen value.
QString displayOf(const MainState &state, Setting setting)
{
    switch (setting) {
    case Setting::LoopLength: return state.loopLengthText;
    case Setting::TimeSignature: return state.timeSignatureText;
    case Setting::Mode: return state.modeText;
    case Setting::Key: break;
    }
    return state.keyText;
}

// The 17 controls that Automatic locks, by name, so a failure names the culprit.
QList<QPair<QString, bool>> settingsControls(const MainState &s)
{
    // Pairs each control's enabled flag with its form name; verifySettingsControls walks this list
    // in order, so a control added here joins every lock check.
    return {{"cmbTop", s.loopLengthList.enabled},     {"cmbBottem", s.timeSignatureList.enabled},
            {"cmbMode", s.modeList.enabled},   {"cmbKey", s.keyList.enabled},
            {"optMLoop", s.manualLoopLength.enabled}, {"optRLoop", s.randomLoopLength.enabled},
            {"optMan", s.manualTimeSignature.enabled},     {"optRan", s.randomTimeSignature.enabled},
            {"optMM", s.manualMode.enabled},       {"optMR", s.randomMode.enabled},
            {"optMK", s.manualKey.enabled},       {"optRK", s.randomKey.enabled},
            {"timSig", s.timeSignatureFrame.enabled},     {"mode", s.modeFrame.enabled},
            {"key", s.keyFrame.enabled},           {"manMel", s.manualMelodyFrame.enabled},
            {"nInLoop", s.loopLengthFrame.enabled}};
}

// Each control must equal `enabled`, except the one named by `except`, which must be the opposite.
// For example, (true, "cmbKey") requires the other 16 enabled and cmbKey disabled; with no
// exception named, all 17 must match.
void verifySettingsControls(const MainState &state, bool enabled, const QString &except = {})
{
    for (const auto &[name, isEnabled] : settingsControls(state)) {
        const bool expected = name == except ? !enabled : enabled;
        // The message carries the control's name, so a failure points at it.
        QVERIFY2(isEnabled == expected, qPrintable(name));
    }
}

// Copies the degree names into a QStringList so they compare directly against QStringList
// literals.
QStringList degreeNames(const MainState &state)
{
    return QStringList(state.degreeNames.begin(), state.degreeNames.end());
}

// The fresh panel of start-up and New: entries once each, prompts, nothing
// selected, empty display fields, the locked controls disabled.
void verifyFreshPanel(const MainState &state)
{
    // Comparing whole lists also catches entries appended a second time by a repeated New.
    QCOMPARE(state.loopLengthList.entries, kLoopLengths);
    QCOMPARE(state.timeSignatureList.entries, kTimeSignatures);
    QCOMPARE(state.modeList.entries, kModes);
    QCOMPARE(state.keyList.entries, kKeys);
    QCOMPARE(QStringList(state.chromaticNames.begin(), state.chromaticNames.end()), kKeys);
    // No list may keep a selection; -1 is the same value an out-of-range selectEntry leaves.
    for (const ComboBox *list : {&state.loopLengthList, &state.timeSignatureList, &state.modeList, &state.keyList})
        QCOMPARE(list->selected, -1);
    QCOMPARE(state.loopLengthList.editText, QString("# of Notes"));
    QCOMPARE(state.timeSignatureList.editText, QString("Time Signature"));
    QCOMPARE(state.modeList.editText, QString("Mode"));
    QCOMPARE(state.keyList.editText, QString("Key"));
    for (const QString &field : {state.loopLengthText, state.timeSignatureText, state.modeText,
                                 state.keyText, state.keyHeadText})
        QVERIFY(field.isEmpty());
    // QStringList(8) is eight empty strings: the scale names are blanked, not removed.
    QCOMPARE(degreeNames(state), QStringList(8));
    QVERIFY(state.manualSettings.selected);
    QVERIFY(!state.automaticSettings.selected);
    // The key list is the only locked control that starts disabled; choosing a mode or pressing
    // Manual enables it, as other tests check.
    verifySettingsControls(state, true, "cmbKey");
    // Degree commands come on only once a key has built a scale.
    for (const Control &command : state.degreeCommands)
        QVERIFY(!command.enabled);
    QVERIFY(!state.reduceItem.enabled);
    QVERIFY(!state.quarterNotesOption.enabled);
    QVERIFY(!state.halfNotesOption.enabled);
    QVERIFY(!state.wholeNotesOption.enabled);
}

}  // namespace

// QTest runs each private slot in declaration order; a slot with a matching _data slot runs once
// per row added there.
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
    // Right after start-up the listing is the header followed by CRLF; after New, the loop below
    // expects the header without it.
    QCOMPARE(state.melodyListing.text(), QString("Note\tDuration\r\n"));
    verifyFreshPanel(state);

    FakePlatform platform;
    // Five rounds of Automatic then New: each New must undo Automatic's fills and locks and must
    // not add list entries again.
    for (int i = 0; i < 5; ++i) {
        automaticSettingsSelected(state, platform);
        newMelody(state);
        verifyFreshPanel(state);
        QCOMPARE(state.melodyListing.text(), QString("Note\tDuration"));
    }
}

void TestSettings::selectEntry_data()
{
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");
    // Both ends of the 16-entry loop list: position 15 is the last entry, 0 the first.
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
    // Choosing a mode is what enables the key list.
    if (setting == Setting::Mode)
        QVERIFY(state.keyList.enabled);
    // Choosing a key writes it into the head text and as the first scale degree, and enables that
    // degree's command.
    if (setting == Setting::Key) {
        QCOMPARE(state.keyHeadText, shown);
        QCOMPARE(state.degreeNames[0], shown);
        QVERIFY(state.degreeCommands[0].enabled);
    }
    // Loop length and time signature only show their choice.
    if (setting == Setting::LoopLength || setting == Setting::TimeSignature) {
        QVERIFY(!state.keyList.enabled);
        QVERIFY(!state.degreeCommands[0].enabled);
    }
}

void TestSettings::selectingAgainRunsTheBehaviourAgain()
{
    MainState state = startedState();
    ::selectEntry(state, Setting::Mode, 1);  // Dorian
    ::selectEntry(state, Setting::Key, 2);   // D
    ::selectEntry(state, Setting::TimeSignature, 5);
    // Open puts other texts into the display fields without touching the lists.
    state.timeSignatureText = "9/9";
    // Emptying the names shows that choosing the same key again rebuilds the scale rather than
    // skipping an unchanged choice.
    state.degreeNames = {};
    ::selectEntry(state, Setting::TimeSignature, 5);
    ::selectEntry(state, Setting::Key, 2);
    // Reselecting position 5 rewrote the display from the list, replacing the planted "9/9".
    QCOMPARE(state.timeSignatureText, QString("6/8"));
    // Dorian on D: eight names running from D up to the D an octave above.
    QCOMPARE(degreeNames(state), QStringList({"D", "E", "F", "G", "A", "B", "C", "D"}));

    // A position outside the list selects nothing.
    ::selectEntry(state, Setting::LoopLength, 16);
    ::selectEntry(state, Setting::LoopLength, -1);
    // Positions 16 and -1 lie one past each end of the 16 entries; afterwards the list has no
    // selection and its display stays empty.
    QCOMPARE(state.loopLengthList.selected, -1);
    QVERIFY(state.loopLengthText.isEmpty());
}

void TestSettings::manualButtonClearsTheListOnly()
{
    MainState state = startedState();
    FakePlatform platform;
    // A random draw fills both the list and the display field; the drawn text is kept for
    // comparison.
    chooseRandomly(state, platform, Setting::LoopLength);
    const QString drawn = state.loopLengthText;
    QVERIFY(!drawn.isEmpty());

    // Manual clears only the list's selection and edit text; the drawn value stays in the display
    // field and the list stays enabled for a choice by hand.
    chooseManually(state, Setting::LoopLength);
    QCOMPARE(state.loopLengthList.selected, -1);
    QCOMPARE(state.loopLengthList.editText, QString());
    QVERIFY(state.loopLengthList.enabled);
    QCOMPARE(state.loopLengthText, drawn);
    // The radio pair moves to Manual.
    QVERIFY(state.manualLoopLength.selected);
    QVERIFY(!state.randomLoopLength.selected);
}

void TestSettings::randomDrawsReachEveryPosition_data()
{
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<QStringList>("entries");
    // One row per list with its full entries, so the draws must cover every entry of each.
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
    // The loop ends as soon as every entry has been seen; the cap of 2000 draws ends it if some
    // entry is never reached.
    for (int i = 0; i < 2000 && seen.size() < entries.size(); ++i) {
        chooseRandomly(state, platform, setting);
        const ComboBox &list = listOf(state, setting);
        QVERIFY(list.hasSelection());
        // After each draw, the selected entry, the list's edit text and the display field must
        // agree.
        QCOMPARE(list.selectedText(), displayOf(state, setting));
        QCOMPARE(list.editText, displayOf(state, setting));
        seen.insert(displayOf(state, setting));
    }
    // Set equality: every entry was drawn, and nothing outside the list was.
    QCOMPARE(seen, QSet<QString>(entries.begin(), entries.end()));
}

void TestSettings::randomButtonSelectsItsPair()
{
    MainState state = startedState();
    FakePlatform platform;
    chooseRandomly(state, platform, Setting::Key);
    QVERIFY(state.randomKey.selected);
    QVERIFY(!state.manualKey.selected);
    // The Random button fills the list as well as selecting itself.
    QVERIFY(state.keyList.hasSelection());
    // The other pairs stay on Manual.
    QVERIFY(state.manualLoopLength.selected && state.manualTimeSignature.selected && state.manualMode.selected);
}

void TestSettings::automaticFillsAllAndLocks()
{
    MainState state = startedState();
    // Random is preselected for loop length to show that Automatic leaves each pair's button as it
    // was.
    state.randomLoopLength.selected = true;  // a Random button chosen before
    state.manualLoopLength.selected = false;
    FakePlatform platform;
    automaticSettingsSelected(state, platform);

    QVERIFY(kLoopLengths.contains(state.loopLengthText));
    QVERIFY(kTimeSignatures.contains(state.timeSignatureText));
    QVERIFY(kModes.contains(state.modeText));
    QVERIFY(kKeys.contains(state.keyText));
    // The head text repeats the drawn key.
    QCOMPARE(state.keyHeadText, state.keyText);

    // The scale was built with the drawn mode: the same choice by hand gives
    // the same eight names.
    MainState byHand = startedState();
    ::selectEntry(byHand, Setting::Mode, state.modeList.selected);
    ::selectEntry(byHand, Setting::Key, state.keyList.selected);
    QCOMPARE(degreeNames(state), degreeNames(byHand));
    // Every one of the eight degrees has a name.
    for (const QString &name : state.degreeNames)
        QVERIFY(!name.isEmpty());

    for (const Control &command : state.degreeCommands)
        QVERIFY(command.enabled);
    // With no exception, all 17 controls are disabled, the key list included.
    verifySettingsControls(state, false);
    QVERIFY(state.automaticSettings.selected);
    // The Automatic button is not among the locked controls and stays enabled.
    QVERIFY(state.automaticSettings.enabled);
    QVERIFY(!state.manualSettings.selected);
    // Each Manual/Random pair keeps its button.
    QVERIFY(state.randomLoopLength.selected && !state.manualLoopLength.selected);
    QVERIFY(state.manualTimeSignature.selected && !state.randomTimeSignature.selected);
    QVERIFY(state.manualMode.selected && !state.randomMode.selected);
    QVERIFY(state.manualKey.selected && !state.randomKey.selected);
}

void TestSettings::manualAfterAutomaticUnlocksAndKeepsValues()
{
    MainState state = startedState();
    FakePlatform platform;
    automaticSettingsSelected(state, platform);
    // A full copy of the drawn state, for comparison after Manual.
    const MainState drawn = state;
    // The platform's reading count before Manual; the same count afterwards shows that Manual drew
    // nothing.
    const int readings = platform.readings;

    manualSettingsSelected(state);
    // Manual enables all 17 controls, including the key list that the fresh panel keeps disabled.
    verifySettingsControls(state, true);
    QVERIFY(state.manualSettings.selected);
    QVERIFY(!state.automaticSettings.selected);
    QCOMPARE(state.loopLengthText, drawn.loopLengthText);
    QCOMPARE(state.timeSignatureText, drawn.timeSignatureText);
    QCOMPARE(state.modeText, drawn.modeText);
    QCOMPARE(state.keyText, drawn.keyText);
    QCOMPARE(degreeNames(state), degreeNames(drawn));
    // The list selection survives along with the display text.
    QCOMPARE(state.loopLengthList.selected, drawn.loopLengthList.selected);
    QCOMPARE(platform.readings, readings);  // nothing drawn
}

void TestSettings::manualEnablesKeyListWithoutMode()
{
    MainState state = startedState();
    // At start-up the key list is disabled because no mode has been chosen.
    QVERIFY(!state.keyList.enabled);
    manualSettingsSelected(state);
    QVERIFY(state.keyList.enabled);
    // Manual enabled the key list, yet no mode was set to do so.
    QVERIFY(state.modeText.isEmpty());
}

void TestSettings::newKeepsTheWindowVariables()
{
    MainState state = startedState();
    FakePlatform platform;
    chooseRandomly(state, platform, Setting::Mode);  // Random stays selected across New
    automaticSettingsSelected(state, platform);
    // Each window-level value is set away from its start-up value, so matching values after New
    // prove it was kept rather than reset.
    state.nextSlot = 7;
    state.currentDuration = Duration::Whole;
    state.printsMelodyFile = true;
    state.reportFileName = "tn.Dat";
    state.saveAsPath = "/tmp/x.tnf";
    state.melodyFileInUse.path = "/tmp/x.tnf";
    state.slotNotes[3] = "E";
    state.kestrianLoop[2] = "\r\nD\t1";
    state.slotDurations[4] = Duration::Half;
    state.slotEntries[4] = "\r\nG\t2";
    state.openedLines = QStringList{"a", "b"};
    state.kestrianStyleItem = {true, true};
    state.normalStyleItem = {false, true};
    state.randomDurationsItem = {true, false};
    state.halfNotesOption.selected = true;
    state.reduceItem.enabled = true;
    // Snapshot taken after Automatic, so modeSteps holds what Automatic left.
    const MainState before = state;

    newMelody(state);

    // New resets the settings panel and the listing, as at start-up, while the values below carry
    // over.
    verifyFreshPanel(state);
    QCOMPARE(state.melodyListing.text(), QString("Note\tDuration"));
    QCOMPARE(state.nextSlot, before.nextSlot);
    QCOMPARE(state.currentDuration, before.currentDuration);
    QCOMPARE(state.printsMelodyFile, before.printsMelodyFile);
    QCOMPARE(state.reportFileName, before.reportFileName);
    QCOMPARE(state.saveAsPath, before.saveAsPath);
    QCOMPARE(state.melodyFileInUse.path, before.melodyFileInUse.path);
    QCOMPARE(state.slotNotes, before.slotNotes);
    QCOMPARE(state.kestrianLoop, before.kestrianLoop);
    QCOMPARE(state.slotDurations, before.slotDurations);
    QCOMPARE(state.slotEntries, before.slotEntries);
    // modeSteps is not set here, yet it must still equal what Automatic produced.
    QCOMPARE(state.modeSteps, before.modeSteps);
    QCOMPARE(state.openedLines, before.openedLines);
    QVERIFY(state.kestrianStyleItem.checked && !state.normalStyleItem.checked);
    // The random-durations item keeps both flags as set: checked and disabled.
    QVERIFY(state.randomDurationsItem.checked && !state.randomDurationsItem.enabled);
    QVERIFY(state.halfNotesOption.selected);
    // The Random Mode radio chosen before Automatic survives New, even though the rest of the
    // panel is fresh.
    QVERIFY(state.randomMode.selected && !state.manualMode.selected);
}

// QTEST_GUILESS_MAIN runs under a QCoreApplication, enough for tests that only touch MainState.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
