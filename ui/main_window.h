// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/main_state.h"

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QSet>

#include <chrono>
#include <memory>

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
    // the lists, the scratch file and the save status, before any user input.
    void startUp();

    // Writes the state into every widget.
    void refresh();

    MainState &state() { return m_state; }
    const MainState &state() const { return m_state; }
    SecondaryWindows &secondaryWindows() { return *m_windows; }

    // The names of the controls and actions the bindings have looked up;
    // after start-up, every name they use.
    QList<QByteArray> boundNames() const { return m_bound.values(); }

    // The menu commands.
    void newCommand();
    void openCommand();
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

    template <class Widget>
    Widget *control(const char *name) const;
    // A binding names a control the window does not have: a fault of the
    // program itself, so it stops at once in every build.
    [[noreturn]] static void missingControl(const char *name, const char *kind);

    // Runs the command, then refreshes, whenever the named option button
    // becomes selected.
    template <class Command>
    void whenSelected(const char *name, Command command);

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
    // Controls and actions by name, as the layout and menu tables made them:
    // refresh runs after every command, and a search of the widget tree for
    // each name would cost more than the refresh itself.
    QHash<QByteArray, QObject *> m_controls;
    mutable QSet<QByteArray> m_bound;
    QList<QAction *> m_actions;
};

template <class Widget>
Widget *MainWindow::control(const char *name) const
{
    const QByteArray key(name);
    m_bound.insert(key);
    auto *widget = qobject_cast<Widget *>(m_controls.value(key));
    if (!widget)
        missingControl(name, Widget::staticMetaObject.className());
    return widget;
}

template <class Command>
void MainWindow::whenSelected(const char *name, Command command)
{
    connect(control<QAbstractButton>(name), &QAbstractButton::toggled, this,
            [this, command](bool on) {
                if (on)
                    run(command);
            });
}
