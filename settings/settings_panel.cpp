// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_panel.h"

#include "core/loop_length.h"
#include "core/modes.h"
#include "core/scale.h"
#include "settings/scale_selection.h"
#include "state/main_state.h"
#include "state/random_draw.h"

#include <array>

namespace {

// Seven entries, matching the draw size of 7 that partsOf gives the time signature, so every draw
// from 0 to 6 names one of them.
const QStringList kTimeSignatures = {
    QStringLiteral("2/2"), QStringLiteral("2/4"), QStringLiteral("3/4"), QStringLiteral("4/4"),
    QStringLiteral("5/4"), QStringLiteral("6/8"), QStringLiteral("7/4"),
};

// One setting's list with its Manual/Random pair, its prompt, its draw size
// and the behaviour that runs when one of its entries becomes selected.
struct SettingParts {
    // The three references point into the MainState given to partsOf, so changes made through a
    // copy of SettingParts reach that state's own controls; a copy must not outlive the state.
    ComboBox &list;
    OptionButton &manual;
    OptionButton &random;
    QString prompt;
    // The number of positions a random draw chooses among; for the loop length it counts every
    // length from kMinLoopLength to kMaxLoopLength inclusive.
    qint16 drawSize;
    void (*selection)(MainState &);
};

// Key is returned after the switch, so every path returns a value and any value outside the four
// cases also gets the key's parts.
SettingParts partsOf(MainState &state, Setting setting)
{
    switch (setting) {
    case Setting::LoopLength:
        return {state.loopLengthList, state.manualLoopLength, state.randomLoopLength, QStringLiteral("# of Notes"),
                kMaxLoopLength - kMinLoopLength + 1, loopLengthSelection};
    case Setting::TimeSignature:
        return {state.timeSignatureList, state.manualTimeSignature, state.randomTimeSignature, QStringLiteral("Time Signature"), 7,
                timeSignatureSelection};
    case Setting::Mode:
        return {state.modeList, state.manualMode, state.randomMode, QStringLiteral("Mode"),
                qint16(modes::kModes.size()), modeSelection};
    case Setting::Key:
        break;
    }
    return {state.keyList, state.manualKey, state.randomKey, QStringLiteral("Key"), 12, keySelection};
}

constexpr std::array kAllSettings = {Setting::LoopLength, Setting::TimeSignature, Setting::Mode,
                                     Setting::Key};

// The lists, their Manual/Random buttons and the frames around them: what
// Automatic locks and the Manual behaviour unlocks.
void setSettingsControlsEnabled(MainState &state, bool enabled)
{
    for (Setting setting : kAllSettings) {
        SettingParts parts = partsOf(state, setting);
        parts.list.enabled = enabled;
        parts.manual.enabled = enabled;
        parts.random.enabled = enabled;
    }
    // Together with the four lists and their eight buttons, these five frames make the 17 controls
    // that the header counts.
    for (Control *frame : {&state.timeSignatureFrame, &state.modeFrame, &state.keyFrame, &state.manualMelodyFrame, &state.loopLengthFrame})
        frame->enabled = enabled;
}

// Draws a position and selects it, without touching the Random button:
// Automatic runs this for every setting and leaves the buttons as they are.
void randomBehaviour(MainState &state, Platform &platform, Setting setting)
{
    // drawRandom's range is not checked here, so a draw outside 0 to n-1 is dropped and the
    // previous selection stays.
    const qint16 n = partsOf(state, setting).drawSize;
    const qint16 draw = drawRandom(state, platform, n);
    if (draw >= 0 && draw < n)
        selectEntry(state, setting, draw);
}

}  // namespace

void prepareSettingsPanel(MainState &state)
{
    for (Setting setting : kAllSettings) {
        ComboBox &list = partsOf(state, setting).list;
        list.entries.clear();
        list.selected = -1;
    }
    // Position p holds the length kMinLoopLength + p, so a draw of 0 selects the shortest loop.
    for (int n = kMinLoopLength; n <= kMaxLoopLength; ++n)
        state.loopLengthList.entries.append(QString::number(n));
    state.timeSignatureList.entries = kTimeSignatures;
    state.modeList.entries = modes::listEntries();
    // The chromatic names must be filled before the key list is built from them. Key position k
    // then maps to pitch k + 1 in readKeyPitch.
    fillChromaticNames(state);
    for (const QString &name : state.chromaticNames)
        state.keyList.entries.append(name);

    for (Control &command : state.degreeCommands)
        command.enabled = false;
    // The key list stays locked until modeSelection unlocks it, so a key cannot be chosen before
    // the mode's steps exist for buildScale.
    state.keyList.enabled = false;
    state.reduceItem.enabled = false;
    state.quarterNotesOption.enabled = false;
    state.halfNotesOption.enabled = false;
    state.wholeNotesOption.enabled = false;
}

void selectEntry(MainState &state, Setting setting, int position)
{
    SettingParts parts = partsOf(state, setting);
    // Checked against the list's current entries, so before prepareSettingsPanel fills the lists,
    // every position is ignored.
    if (position < 0 || position >= parts.list.entries.size())
        return;
    parts.list.selected = position;
    parts.list.editText = parts.list.entries.at(position);
    // Runs even when position was already selected, so the scale and display fields are rebuilt
    // each time.
    parts.selection(state);
}

void loopLengthSelection(MainState &state)
{
    if (state.loopLengthList.hasSelection())
        state.loopLengthText = state.loopLengthList.selectedText();
}

void timeSignatureSelection(MainState &state)
{
    if (state.timeSignatureList.hasSelection())
        state.timeSignatureText = state.timeSignatureList.selectedText();
}

void chooseManually(MainState &state, Setting setting)
{
    SettingParts parts = partsOf(state, setting);
    parts.manual.selected = true;
    parts.random.selected = false;
    // With no entry selected there is nothing to show, so the display field
    // and the scale keep what they hold.
    parts.list.selected = -1;
    parts.list.editText.clear();
}

void chooseRandomly(MainState &state, Platform &platform, Setting setting)
{
    SettingParts parts = partsOf(state, setting);
    parts.random.selected = true;
    parts.manual.selected = false;
    randomBehaviour(state, platform, setting);
}

void automaticSettingsSelected(MainState &state, Platform &platform)
{
    state.automaticSettings.selected = true;
    state.manualSettings.selected = false;
    // The mode comes before the key, so that the key's scale is built with it.
    randomBehaviour(state, platform, Setting::TimeSignature);
    randomBehaviour(state, platform, Setting::Mode);
    randomBehaviour(state, platform, Setting::Key);
    randomBehaviour(state, platform, Setting::LoopLength);
    // Runs after the draws because modeSelection re-enables the key list; locking first would
    // leave the key list enabled.
    setSettingsControlsEnabled(state, false);
}

void manualSettingsSelected(MainState &state)
{
    // This also unlocks the key list when no mode is chosen. newMelody relocks it through
    // prepareSettingsPanel.
    setSettingsControlsEnabled(state, true);
    state.manualSettings.selected = true;
    state.automaticSettings.selected = false;
}

void newMelody(MainState &state)
{
    for (QString *field : {&state.loopLengthText, &state.timeSignatureText, &state.modeText,
                           &state.keyText, &state.keyHeadText})
        field->clear();
    for (QString &name : state.degreeNames)
        name.clear();
    state.melodyListing.reset();
    manualSettingsSelected(state);
    for (Setting setting : kAllSettings) {
        SettingParts parts = partsOf(state, setting);
        parts.list.selected = -1;
        parts.list.editText = parts.prompt;
    }
    // This runs last so that it refills the emptied lists and relocks the degree commands, the key
    // list, Reduce and the display options that manualSettingsSelected left enabled.
    prepareSettingsPanel(state);
}
