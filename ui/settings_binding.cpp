// SPDX-License-Identifier: GPL-3.0-or-later
// Binds the settings panel (the four lists, their Manual/Random pairs, the
// Manual/Automatic pair and the Melody Storage fields) to MainState.
#include "ui/main_window.h"

#include "settings/settings_panel.h"
#include "ui/view_helpers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <array>

namespace {

struct SettingControls {
    Setting setting;
    const char *list;
    ComboBox MainState::*listState;
    const char *manual;
    OptionButton MainState::*manualState;
    const char *random;
    OptionButton MainState::*randomState;
};

const std::array<SettingControls, 4> kSettings{{
    {Setting::LoopLength, "cmbTop", &MainState::loopLengthList, "optMLoop", &MainState::manualLoopLength, "optRLoop",
     &MainState::randomLoopLength},
    {Setting::TimeSignature, "cmbBottem", &MainState::timeSignatureList, "optMan", &MainState::manualTimeSignature,
     "optRan", &MainState::randomTimeSignature},
    {Setting::Mode, "cmbMode", &MainState::modeList, "optMM", &MainState::manualMode, "optMR",
     &MainState::randomMode},
    {Setting::Key, "cmbKey", &MainState::keyList, "optMK", &MainState::manualKey, "optRK",
     &MainState::randomKey},
}};

const std::array<std::pair<const char *, Control MainState::*>, 5> kFrames{{
    {"manMel", &MainState::manualMelodyFrame},
    {"nInLoop", &MainState::loopLengthFrame},
    {"timSig", &MainState::timeSignatureFrame},
    {"mode", &MainState::modeFrame},
    {"key", &MainState::keyFrame},
}};

const std::array<std::pair<const char *, QString MainState::*>, 4> kStorageFields{{
    {"lblTopNum", &MainState::loopLengthText},
    {"lblBottemNum", &MainState::timeSignatureText},
    {"lblModeVal", &MainState::modeText},
    {"lblKeyVal", &MainState::keyText},
}};

}  // namespace

void MainWindow::bindSettingsPanel()
{
    for (const SettingControls &s : kSettings) {
        auto *combo = control<QComboBox>(s.list);
        connect(combo, &QComboBox::activated, this, [this, s](int index) {
            run([this, s, index] { selectEntry(m_state, s.setting, index); });
        });
        // Typed text is shown and kept, and nothing reacts to it.
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, s](const QString &text) { (m_state.*s.listState).editText = text; });

        whenSelected(s.manual, [this, s] { chooseManually(m_state, s.setting); });
        whenSelected(s.random, [this, s] { chooseRandomly(m_state, m_platform, s.setting); });
    }
    whenSelected("optManual", [this] { manualSettingsSelected(m_state); });
    whenSelected("optAutomatic", [this] { automaticSelected(m_state, m_platform); });
}

void MainWindow::refreshSettingsPanel()
{
    for (const SettingControls &s : kSettings) {
        view::showComboBox(control<QComboBox>(s.list), m_state.*s.listState);
        view::showOptionButton(control<QRadioButton>(s.manual), m_state.*s.manualState);
        view::showOptionButton(control<QRadioButton>(s.random), m_state.*s.randomState);
    }
    view::showOptionButton(control<QRadioButton>("optManual"), m_state.manualSettings);
    view::showOptionButton(control<QRadioButton>("optAutomatic"), m_state.automaticSettings);
    for (const auto &[name, field] : kFrames)
        control<QGroupBox>(name)->setEnabled((m_state.*field).enabled);
    for (const auto &[name, field] : kStorageFields)
        control<QLabel>(name)->setText(m_state.*field);
}
