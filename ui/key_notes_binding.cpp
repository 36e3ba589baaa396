// SPDX-License-Identifier: GPL-3.0-or-later
// Binds the Key Notes frame (degree commands and names), the Display Options
// buttons and the play controls to MainState.
#include "ui/main_window.h"

#include "compose/note_entry.h"
#include "ui/view_helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace {

constexpr std::array<const char *, 8> kDegreeCommands{
    "cmdRoot", "cmd2nd", "cmd3rd", "cmd4th", "cmd5th", "cmd6th", "cmd7th", "cmdOctave"};
constexpr std::array<const char *, 8> kDegreeNames{
    "lblnote0", "lblnote1", "lblnote2", "lblnote3", "lblnote4", "lblnote5", "lblnote6", "lblnote7"};

struct DisplayOptionControl {
    const char *name;
    DisplayOption option;
    OptionButton MainState::*field;
};

const std::array<DisplayOptionControl, 3> kDisplayOptions{{
    {"optQurtNo", DisplayOption::Quarter, &MainState::quarterNotesOption},
    {"optHalfNo", DisplayOption::Half, &MainState::halfNotesOption},
    {"optWholeNo", DisplayOption::Whole, &MainState::wholeNotesOption},
}};

}  // namespace

void MainWindow::bindKeyNotes()
{
    for (std::size_t i = 0; i < kDegreeCommands.size(); ++i) {
        const auto degree = Degree(i);
        connect(control<QPushButton>(kDegreeCommands[i]), &QPushButton::clicked, this,
                [this, degree] { run([this, degree] { degreeCommand(m_state, m_platform, degree); }); });
    }
    for (const DisplayOptionControl &d : kDisplayOptions)
        whenSelected(d.name, [this, d] { displayOptionSelected(m_state, d.option); });
    // The play controls have no function: the program makes no sound.
    for (const char *name : {"cmdPlay", "Command1", "Command5"})
        connect(control<QPushButton>(name), &QPushButton::clicked, this, &MainWindow::noCommand);
}

void MainWindow::refreshKeyNotes()
{
    const auto &commands = m_state.degreeCommands;
    for (std::size_t i = 0; i < kDegreeCommands.size(); ++i) {
        control<QPushButton>(kDegreeCommands[i])->setEnabled(commands[i].enabled);
        control<QLabel>(kDegreeNames[i])->setText(m_state.degreeNames[i]);
    }
    control<QLabel>("lblKeyHead")->setText(m_state.keyHeadText);
    for (const DisplayOptionControl &d : kDisplayOptions)
        view::showOptionButton(control<QRadioButton>(d.name), m_state.*d.field);
}
