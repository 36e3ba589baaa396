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
    {Setting::LoopLength, "cmbTop", &MainState::cmbTop, "optMLoop", &MainState::optMLoop, "optRLoop",
     &MainState::optRLoop},
    {Setting::TimeSignature, "cmbBottem", &MainState::cmbBottem, "optMan", &MainState::optMan,
     "optRan", &MainState::optRan},
    {Setting::Mode, "cmbMode", &MainState::cmbMode, "optMM", &MainState::optMM, "optMR",
     &MainState::optMR},
    {Setting::Key, "cmbKey", &MainState::cmbKey, "optMK", &MainState::optMK, "optRK",
     &MainState::optRK},
}};

const std::array<std::pair<const char *, Control MainState::*>, 5> kFrames{{
    {"manMel", &MainState::manMel},
    {"nInLoop", &MainState::nInLoop},
    {"timSig", &MainState::timSig},
    {"mode", &MainState::mode},
    {"key", &MainState::key},
}};

const std::array<std::pair<const char *, QString MainState::*>, 4> kStorageFields{{
    {"lblTopNum", &MainState::lblTopNum},
    {"lblBottemNum", &MainState::lblBottemNum},
    {"lblModeVal", &MainState::lblModeVal},
    {"lblKeyVal", &MainState::lblKeyVal},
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

        whenSelected(s.manual, [this, s] { manualButton(m_state, s.setting); });
        whenSelected(s.random, [this, s] { randomButton(m_state, m_platform, s.setting); });
    }
    whenSelected("optManual", [this] { manualBehaviour(m_state); });
    whenSelected("optAutomatic", [this] { automatic(m_state, m_platform); });
}

void MainWindow::refreshSettingsPanel()
{
    for (const SettingControls &s : kSettings) {
        view::showComboBox(control<QComboBox>(s.list), m_state.*s.listState);
        view::showOptionButton(control<QRadioButton>(s.manual), m_state.*s.manualState);
        view::showOptionButton(control<QRadioButton>(s.random), m_state.*s.randomState);
    }
    view::showOptionButton(control<QRadioButton>("optManual"), m_state.optManual);
    view::showOptionButton(control<QRadioButton>("optAutomatic"), m_state.optAutomatic);
    for (const auto &[name, field] : kFrames)
        control<QGroupBox>(name)->setEnabled((m_state.*field).enabled);
    for (const auto &[name, field] : kStorageFields)
        control<QLabel>(name)->setText(m_state.*field);
}
