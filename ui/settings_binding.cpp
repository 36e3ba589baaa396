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

using C = MainControls;
using S = MainState;

// Each list with its Manual/Random pair: the widgets and what they show.
struct SettingControls {
    Setting setting;
    QComboBox *C::*list;
    ComboBox S::*listState;
    QRadioButton *C::*manual;
    OptionButton S::*manualState;
    QRadioButton *C::*random;
    OptionButton S::*randomState;
};

// clang-format off
constexpr std::array<SettingControls, 4> kSettings{{
    {Setting::LoopLength, &C::loopLengthList, &S::loopLengthList, &C::manualLoopLength, &S::manualLoopLength,
     &C::randomLoopLength, &S::randomLoopLength},
    {Setting::TimeSignature, &C::timeSignatureList, &S::timeSignatureList, &C::manualTimeSignature,
     &S::manualTimeSignature, &C::randomTimeSignature, &S::randomTimeSignature},
    {Setting::Mode, &C::modeList, &S::modeList, &C::manualMode, &S::manualMode, &C::randomMode, &S::randomMode},
    {Setting::Key, &C::keyList, &S::keyList, &C::manualKey, &S::manualKey, &C::randomKey, &S::randomKey},
}};

constexpr std::array<std::pair<QGroupBox *C::*, Control S::*>, 5> kFrames{{
    {&C::manualMelodyFrame, &S::manualMelodyFrame},
    {&C::loopLengthFrame, &S::loopLengthFrame},
    {&C::timeSignatureFrame, &S::timeSignatureFrame},
    {&C::modeFrame, &S::modeFrame},
    {&C::keyFrame, &S::keyFrame},
}};

constexpr std::array<std::pair<QLabel *C::*, QString S::*>, 4> kStorageFields{{
    {&C::loopLengthText, &S::loopLengthText},
    {&C::timeSignatureText, &S::timeSignatureText},
    {&C::modeText, &S::modeText},
    {&C::keyText, &S::keyText},
}};
// clang-format on

}  // namespace

void MainWindow::bindSettingsPanel()
{
    for (const SettingControls &s : kSettings) {
        QComboBox *combo = m_controls.*s.list;
        connect(combo, &QComboBox::activated, this, [this, s](int index) {
            run([this, s, index] { selectEntry(m_state, s.setting, index); });
        });
        // Typed text is shown and kept, and nothing reacts to it.
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, s](const QString &text) { (m_state.*s.listState).editText = text; });

        whenSelected(m_controls.*s.manual, [this, s] { chooseManually(m_state, s.setting); });
        whenSelected(m_controls.*s.random, [this, s] { chooseRandomly(m_state, m_platform, s.setting); });
    }
    whenSelected(m_controls.manualSettings, [this] { manualSettingsSelected(m_state); });
    whenSelected(m_controls.automaticSettings,
                 [this] { automaticSettingsSelected(m_state, m_platform); });
}

void MainWindow::refreshSettingsPanel()
{
    for (const SettingControls &s : kSettings) {
        view::showComboBox(m_controls.*s.list, m_state.*s.listState);
        view::showOptionButton(m_controls.*s.manual, m_state.*s.manualState);
        view::showOptionButton(m_controls.*s.random, m_state.*s.randomState);
    }
    view::showOptionButton(m_controls.manualSettings, m_state.manualSettings);
    view::showOptionButton(m_controls.automaticSettings, m_state.automaticSettings);
    for (const auto &[frame, state] : kFrames)
        (m_controls.*frame)->setEnabled((m_state.*state).enabled);
    for (const auto &[label, text] : kStorageFields)
        (m_controls.*label)->setText(m_state.*text);
}
