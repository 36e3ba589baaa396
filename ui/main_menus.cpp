// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar of the main window and the commands its items run.
#include "ui/main_window.h"

#include "compose/generate.h"
#include "compose/kestrian.h"
#include "compose/note_entry.h"
#include "compose/reduce.h"
#include "files/melody_file.h"
#include "files/report.h"
#include "settings/settings_panel.h"
#include "ui/secondary_windows.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>

#include <array>

namespace {

enum class Entry { Menu, Submenu, Item, CheckItem, Separator };

struct MenuRow {
    Entry entry;
    const char *parent;  // the menu or submenu that holds it; none for the menu bar
    const char *name;
    const char *caption;
    const char *shortcut;
    void (MainWindow::*command)();
};

using E = Entry;
using M = MainWindow;

// clang-format off
constexpr std::array kMenuRows = std::to_array<MenuRow>({
    {E::Menu,      nullptr,            "mnucrap",          "&File",                      "",         nullptr},
    {E::Item,      "mnucrap",          "mnuNew",           "New",                        "Ctrl+N",   &M::newCommand},
    {E::Item,      "mnucrap",          "mnuOpen",          "Open",                       "Ctrl+O",   &M::openCommand},
    {E::Separator, "mnucrap",          "mnusep3",          "",                           "",         nullptr},
    {E::Item,      "mnucrap",          "mnuSave",          "Save",                       "Ctrl+S",   &M::saveCommand},
    {E::Item,      "mnucrap",          "mnuSaveAs",        "Save As...",                 "",         &M::saveAsCommand},
    {E::Separator, "mnucrap",          "mnusep2",          "",                           "",         nullptr},
    {E::Item,      "mnucrap",          "mnuPrint",         "Print",                      "Ctrl+P",   &M::printCommand},
    {E::Item,      "mnucrap",          "mnuPrintPreview",  "Print Preview",              "",         &M::printPreviewCommand},
    {E::Separator, "mnucrap",          "munsep1",          "",                           "",         nullptr},
    {E::Item,      "mnucrap",          "mnuExit",          "Exit",                       "Ctrl+X",   &M::exitCommand},
    {E::Menu,      nullptr,            "mnuActions",       "&Actions",                   "",         nullptr},
    {E::Item,      "mnuActions",       "mnuGenerate",      "Generate",                   "Ctrl+G",   &M::generateCommand},
    {E::Separator, "mnuActions",       "mnusep4",          "",                           "",         nullptr},
    {E::Item,      "mnuActions",       "mnuPlay",          "Play",                       "",         &M::noCommand},
    {E::Item,      "mnuActions",       "mnuPause",         "Pause",                      "",         &M::noCommand},
    {E::Item,      "mnuActions",       "mnuStop",          "Stop",                       "",         &M::noCommand},
    {E::Separator, "mnuActions",       "mnusep5",          "",                           "",         nullptr},
    {E::Item,      "mnuActions",       "mnuDisStaff",      "Display Staff",              "",         &M::showStaff},
    {E::Item,      "mnuActions",       "mnuDisTab",        "Display Tablature",          "",         &M::showTablature},
    {E::Item,      "mnuActions",       "mnuCOf5th",        "Display Circle of Fifth",    "",         &M::showCircleOfFifths},
    {E::Item,      "mnuActions",       "mnuMelInfo",       "Display Melody Information", "",         &M::showMelodyInformation},
    {E::Menu,      nullptr,            "mnuoption",        "&Options",                   "",         nullptr},
    {E::Submenu,   "mnuoption",        "mnugenstyle",      "Generation Style",           "",         nullptr},
    {E::CheckItem, "mnugenstyle",      "mnunormal",        "Normal",                     "Shift+F1", &M::normalStyle},
    {E::CheckItem, "mnugenstyle",      "mnukestrian",      "Kestrian",                   "Shift+F2", &M::kestrianStyle},
    {E::Item,      "mnuoption",        "mnuMidiOption",    "Midi Options",               "",         &M::noCommand},
    {E::Menu,      nullptr,            "mnuDuration",      "&Duration",                  "",         nullptr},
    {E::Item,      "mnuDuration",      "mnuReduc",         "Reduce",                     "Ctrl+R",   &M::reduceCommand},
    {E::Submenu,   "mnuDuration",      "mnuGlobleDisplay", "Global Display",             "",         nullptr},
    {E::CheckItem, "mnuGlobleDisplay", "mnuQurtNo",        "Quarter Notes",              "F1",       &M::quarterNotes},
    {E::CheckItem, "mnuGlobleDisplay", "mnuHalfNo",        "Half Notes",                 "F2",       &M::halfNotes},
    {E::CheckItem, "mnuGlobleDisplay", "mnuWholeNo",       "Whole Notes",                "F3",       &M::wholeNotes},
    {E::CheckItem, "mnuGlobleDisplay", "mnuRanPic",        "Random",                     "F4",       &M::randomDurations},
    {E::CheckItem, "mnuGlobleDisplay", "mnuManual",        "Manual",                     "F5",       &M::manualDurations},
    {E::Menu,      nullptr,            "mnuHelp",          "&Help",                      "",         nullptr},
});
// clang-format on

}  // namespace

void MainWindow::buildMenus()
{
    QHash<QString, QMenu *> menus;
    for (const MenuRow &row : kMenuRows) {
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromLatin1(row.caption);
        QMenu *parent = row.parent ? menus.value(QString::fromLatin1(row.parent)) : nullptr;
        QAction *action = nullptr;
        switch (row.entry) {
        case Entry::Menu:
        case Entry::Submenu: {
            QMenu *menu = row.parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            menus.insert(name, menu);
            m_controls.insert(QByteArray(row.name), menu->menuAction());
            continue;
        }
        case Entry::Separator:
            action = parent->addSeparator();
            break;
        case Entry::Item:
        case Entry::CheckItem:
            action = parent->addAction(caption);
            action->setCheckable(row.entry == Entry::CheckItem);
            action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
            connect(action, &QAction::triggered, this, row.command);
            break;
        }
        action->setObjectName(name);
        m_controls.insert(QByteArray(row.name), action);
    }
}

void MainWindow::refreshMenus()
{
    const auto show = [this](const char *name, const MenuItem &item) {
        QAction *action = control<QAction>(name);
        action->setChecked(item.checked);
        action->setEnabled(item.enabled);
    };
    show("mnuQurtNo", m_state.quarterNotesItem);
    show("mnuHalfNo", m_state.halfNotesItem);
    show("mnuWholeNo", m_state.wholeNotesItem);
    show("mnuRanPic", m_state.randomDurationsItem);
    show("mnuManual", m_state.manualDurationsItem);
    show("mnunormal", m_state.normalStyleItem);
    show("mnukestrian", m_state.kestrianStyleItem);
    show("mnuReduc", m_state.reduceItem);
}

void MainWindow::newCommand() { run([this] { newMelody(m_state); }); }
void MainWindow::openCommand() { run([this] { open(m_state, m_platform); }); }
void MainWindow::saveCommand() { run([this] { save(m_state, m_platform); }); }
void MainWindow::saveAsCommand() { run([this] { saveAs(m_state, m_platform); }); }
void MainWindow::printCommand() { run([this] { print(m_state, m_platform); }); }
void MainWindow::generateCommand() { run([this] { generate(m_state, m_platform); }); }
void MainWindow::normalStyle() { run([this] { chooseNormalStyle(m_state); }); }
void MainWindow::kestrianStyle() { run([this] { chooseKestrianStyle(m_state); }); }
void MainWindow::reduceCommand() { run([this] { reduceMelody(m_state); }); }

void MainWindow::quarterNotes() { run([this] { globalDisplayCommand(m_state, DurationChoice::Quarter); }); }
void MainWindow::halfNotes() { run([this] { globalDisplayCommand(m_state, DurationChoice::Half); }); }
void MainWindow::wholeNotes() { run([this] { globalDisplayCommand(m_state, DurationChoice::Whole); }); }
void MainWindow::randomDurations() { run([this] { globalDisplayCommand(m_state, DurationChoice::Random); }); }
void MainWindow::manualDurations() { run([this] { globalDisplayCommand(m_state, DurationChoice::Manual); }); }

// Opening a window that writes the report changes the state as well.
void MainWindow::printPreviewCommand() { run([this] { m_windows->showPrintPreview(m_state); }); }
void MainWindow::showStaff() { m_windows->showStaff(); }
void MainWindow::showTablature() { m_windows->showTablature(); }
void MainWindow::showCircleOfFifths() { m_windows->showCircleOfFifths(); }
void MainWindow::showMelodyInformation() { m_windows->showMelodyInformation(m_state); }
