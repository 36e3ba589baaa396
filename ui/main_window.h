// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "state/main_state.h"
#include "ui/main_layout.h"
#include "ui/menu_actions.h"

#include <QAbstractButton>
#include <QMainWindow>

#include <chrono>
#include <memory>
#include <optional>

class ListingBinding;
class QAction;
class Platform;
class SecondaryWindows;

// The main window "main": owns MainState, shows it in its controls and runs a
// command for every user event, followed by one refresh.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // splashWait is how long start-up shows the splash; the program uses 5 s.
    MainWindow(Platform &platform, std::chrono::milliseconds splashWait,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    // The load step: the splash for the whole wait, then the window itself,
    // the lists, the scratch file and the save status, before any user input;
    // then the melody file named at start, if any, opened as Open does.
    void startUp(const std::optional<QString> &melodyFile = std::nullopt);

    // Writes the state into every widget.
    void refresh();

    MainState &state() { return m_state; }
    const MainState &state() const { return m_state; }
    SecondaryWindows &secondaryWindows() { return *m_windows; }

    // The menu commands.
    void newCommand();
    void openCommand();
    void openNamedCommand(const QString &melodyFile);
    void saveCommand();
    void saveAsCommand();
    void printCommand();
    void printPreviewCommand();
    void exitCommand();
    void generateCommand();
    void showStaff();
    void showTablature();
    void showCircleOfFifths();
    void showMelodyInformation();
    void normalStyle();
    void kestrianStyle();
    void reduceCommand();
    void quarterNotes();
    void halfNotes();
    void wholeNotes();
    void randomDurations();
    void manualDurations();
    // Play, Pause, Stop, Midi Options and the picture buttons.
    void noCommand() {}

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    template <class Command>
    void run(Command command)
    {
        command();
        refresh();
    }

    // Runs the command, then refreshes, whenever the option button becomes
    // selected.
    template <class Command>
    void whenSelected(QAbstractButton *button, Command command);

    void placeOnScreen();
    void buildMenus();
    void refreshMenus();
    void bindSettingsPanel();
    void refreshSettingsPanel();
    void bindKeyNotes();
    void refreshKeyNotes();

    MainState m_state;
    Platform &m_platform;
    std::chrono::milliseconds m_splashWait;
    ListingBinding *m_listing = nullptr;
    std::unique_ptr<SecondaryWindows> m_windows;
    MainControls m_controls{};
    MenuActions m_menuActions{};
};

template <class Command>
void MainWindow::whenSelected(QAbstractButton *button, Command command)
{
    connect(button, &QAbstractButton::toggled, this,
            [this, command](bool on) {
                if (on)
                    run(command);
            });
}
