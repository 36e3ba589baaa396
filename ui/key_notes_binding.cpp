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

// Ties each Display Options radio button to the option it selects and to the MainState field that
// says how to show it. Binding and refreshing walk this one table, so they cannot disagree about
// which button is which.
struct DisplayOptionControl {
    QRadioButton *MainControls::*button;
    DisplayOption option;
    OptionButton MainState::*field;
};

const std::array<DisplayOptionControl, 3> kDisplayOptions{{
    {&MainControls::quarterNotesOption, DisplayOption::Quarter, &MainState::quarterNotesOption},
    {&MainControls::halfNotesOption, DisplayOption::Half, &MainState::halfNotesOption},
    {&MainControls::wholeNotesOption, DisplayOption::Whole, &MainState::wholeNotesOption},
}};

}  // namespace

void MainWindow::bindKeyNotes()
{
    // The i-th command button runs Degree(i). degreeNames() is indexed by the same i in
    // refreshKeyNotes, so it must have at least as many labels as there are commands.
    const auto commands = m_controls.degreeCommands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const auto degree = Degree(i);
        connect(commands[i], &QPushButton::clicked, this,
                [this, degree] { run([this, degree] { degreeCommand(m_state, m_platform, degree); }); });
    }
    for (const DisplayOptionControl &d : kDisplayOptions)
        whenSelected(m_controls.*d.button, [this, d] { displayOptionSelected(m_state, d.option); });
    // The play controls have no function: the program makes no sound.
    for (QPushButton *button : {m_controls.play, m_controls.pause, m_controls.stop})
        connect(button, &QPushButton::clicked, this, &MainWindow::noCommand);
}

void MainWindow::refreshKeyNotes()
{
    const auto commands = m_controls.degreeCommands();
    const auto names = m_controls.degreeNames();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // State and controls are matched by position. m_state.degreeCommands[i] and degreeNames[i]
        // belong to commands[i] and names[i].
        commands[i]->setEnabled(m_state.degreeCommands[i].enabled);
        names[i]->setText(m_state.degreeNames[i]);
    }
    m_controls.keyHead->setText(m_state.keyHeadText);
    // Each button is shown from its own state field through the same table that connected it, so
    // adding a row there covers both binding and refreshing.
    for (const DisplayOptionControl &d : kDisplayOptions)
        view::showOptionButton(m_controls.*d.button, m_state.*d.field);
}
