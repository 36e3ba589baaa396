// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar of the main window and the commands its items run.
#include "ui/main_window.h"

#include "compose/generate.h"
#include "compose/kestrian.h"
#include "compose/note_entry.h"
#include "compose/reduce.h"
#include "files/file_menu.h"
#include "files/print.h"
#include "files/report.h"
#include "settings/settings_panel.h"
#include "ui/secondary_windows.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include <array>
#include <utility>

namespace {

// A menu on the menu bar holds the entries below it; a submenu holds the
// check items right below it, whose marks move as a group.
enum class Entry { Menu, Submenu, Item, CheckItem, Separator };

// One row of the menu table. The entry kind decides which fields count: command is connected only
// for items and check items, and kept is a pointer to a MenuActions member, null when refreshMenus
// has nothing to show for the row.
struct MenuRow {
    Entry entry;
    const char *name;
    const char *caption;
    const char *shortcut;
    void (MainWindow::*command)();
    QAction *MenuActions::*kept;  // where the refresh finds the item, if it shows one
};

using M = MainWindow;
using A = MenuActions;

// The builders for rows without a command give an empty shortcut and null pointers, so buildMenus
// has nothing to connect or keep for these rows.
constexpr MenuRow menu(const char *name, const char *caption)
{
    return {Entry::Menu, name, caption, "", nullptr, nullptr};
}

constexpr MenuRow submenu(const char *name, const char *caption)
{
    return {Entry::Submenu, name, caption, "", nullptr, nullptr};
}

constexpr MenuRow separator(const char *name)
{
    return {Entry::Separator, name, "", "", nullptr, nullptr};
}

// kept defaults to null because most plain items show no state; among them only Reduce passes one,
// for its enabled flag.
constexpr MenuRow item(const char *name, const char *caption, const char *shortcut,
                       void (MainWindow::*command)(), QAction *MenuActions::*kept = nullptr)
{
    return {Entry::Item, name, caption, shortcut, command, kept};
}

// kept has no default here, since refreshMenus sets the check mark of every check item, and
// everyActionKeptOnce counts it.
constexpr MenuRow checkItem(const char *name, const char *caption, const char *shortcut,
                            void (MainWindow::*command)(), QAction *MenuActions::*kept)
{
    return {Entry::CheckItem, name, caption, shortcut, command, kept};
}

// clang-format off
constexpr std::array kMenuRows = std::to_array<MenuRow>({
    menu("mnucrap", "&File"),
        item("mnuNew", "New", "Ctrl+N", &M::newCommand),
        item("mnuOpen", "Open", "Ctrl+O", &M::openCommand),
        separator("mnusep3"),
        item("mnuSave", "Save", "Ctrl+S", &M::saveCommand),
        item("mnuSaveAs", "Save As...", "", &M::saveAsCommand),
        separator("mnusep2"),
        item("mnuPrint", "Print", "Ctrl+P", &M::printCommand),
        item("mnuPrintPreview", "Print Preview", "", &M::printPreviewCommand),
        separator("munsep1"),
        item("mnuExit", "Exit", "Ctrl+X", &M::exitCommand),
    menu("mnuActions", "&Actions"),
        item("mnuGenerate", "Generate", "Ctrl+G", &M::generateCommand),
        separator("mnusep4"),
        item("mnuPlay", "Play", "", &M::noCommand),
        item("mnuPause", "Pause", "", &M::noCommand),
        item("mnuStop", "Stop", "", &M::noCommand),
        separator("mnusep5"),
        item("mnuDisStaff", "Display Staff", "", &M::showStaff),
        item("mnuDisTab", "Display Tablature", "", &M::showTablature),
        item("mnuCOf5th", "Display Circle of Fifth", "", &M::showCircleOfFifths),
        item("mnuMelInfo", "Display Melody Information", "", &M::showMelodyInformation),
    menu("mnuoption", "&Options"),
        submenu("mnugenstyle", "Generation Style"),
            checkItem("mnunormal", "Normal", "Shift+F1", &M::normalStyle, &A::normalStyle),
            checkItem("mnukestrian", "Kestrian", "Shift+F2", &M::kestrianStyle, &A::kestrianStyle),
        item("mnuMidiOption", "Midi Options", "", &M::noCommand),
    menu("mnuDuration", "&Duration"),
        item("mnuReduc", "Reduce", "Ctrl+R", &M::reduceCommand, &A::reduce),
        submenu("mnuGlobleDisplay", "Global Display"),
            checkItem("mnuQurtNo", "Quarter Notes", "F1", &M::quarterNotes, &A::quarterNotes),
            checkItem("mnuHalfNo", "Half Notes", "F2", &M::halfNotes, &A::halfNotes),
            checkItem("mnuWholeNo", "Whole Notes", "F3", &M::wholeNotes, &A::wholeNotes),
            checkItem("mnuRanPic", "Random", "F4", &M::randomDurations, &A::randomDurations),
            checkItem("mnuManual", "Manual", "F5", &M::manualDurations, &A::manualDurations),
    menu("mnuHelp", "&Help"),
});
// clang-format on

// Every entry has a menu above it, and a check item its submenu.
constexpr bool entriesFollowTheirMenus()
{
    // buildMenus adds every later row to the current menu, so the table must open with a menu
    // before any separator or item.
    if (kMenuRows.front().entry != Entry::Menu)
        return false;
    // A check item goes into the latest submenu and its marks group, so it must come right after
    // that submenu or after another of its check items.
    for (std::size_t i = 1; i < kMenuRows.size(); ++i) {
        const Entry previous = kMenuRows[i - 1].entry;
        if (kMenuRows[i].entry == Entry::CheckItem && previous != Entry::Submenu
            && previous != Entry::CheckItem)
            return false;
    }
    return true;
}
static_assert(entriesFollowTheirMenus(), "an entry follows its menu, a check item its submenu");

// Counts the rows that keep an action and rejects any row whose member an earlier row already
// names; the loop is quadratic but runs at compile time over a short table.
constexpr bool everyActionKeptOnce()
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < kMenuRows.size(); ++i) {
        if (!kMenuRows[i].kept)
            continue;
        ++kept;
        for (std::size_t j = 0; j < i; ++j) {
            if (kMenuRows[j].kept == kMenuRows[i].kept)
                return false;
        }
    }
    // The struct holds nothing but action pointers, so its size counts them.
    return kept * sizeof(QAction *) == sizeof(MenuActions);
}
// With eight kept rows and eight pointer members, eight times sizeof(QAction *) equals
// sizeof(MenuActions), so each member is filled by exactly one row.
static_assert(everyActionKeptOnce(), "each member of MenuActions is the action of exactly one row");

}  // namespace

// Walks the table once. menu, submenu and marks carry over from row to row, so the order of the
// table alone decides what nests under what.
void MainWindow::buildMenus()
{
    QMenu *menu = nullptr;
    QMenu *submenu = nullptr;
    QActionGroup *marks = nullptr;
    for (const MenuRow &row : kMenuRows) {
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromLatin1(row.caption);
        QAction *action = nullptr;
        switch (row.entry) {
        case Entry::Menu:
            menu = menuBar()->addMenu(caption);
            menu->setObjectName(name);
            action = menu->menuAction();
            break;
        case Entry::Submenu:
            submenu = menu->addMenu(caption);
            submenu->setObjectName(name);
            // The commands move the marks, as the state says: an exclusive
            // group would also draw them as round dots, not check marks.
            marks = new QActionGroup(submenu);
            marks->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
            action = submenu->menuAction();
            break;
        case Entry::Separator:
            action = menu->addSeparator();
            break;
        case Entry::Item:
        case Entry::CheckItem:
            // Check items go into the current submenu and every other item into the current menu.
            // That is why Midi Options, listed after the Generation Style check items, appears on
            // the Options menu itself.
            action = (row.entry == Entry::CheckItem ? submenu : menu)->addAction(caption);
            if (row.entry == Entry::CheckItem) {
                action->setCheckable(true);
                marks->addAction(action);
            }
            // An empty shortcut string gives an empty key sequence, which leaves the item with no
            // shortcut.
            action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
            // triggered carries a checked flag, which Qt drops because the member commands take no
            // arguments.
            connect(action, &QAction::triggered, this, row.command);
            break;
        }
        // For menus and submenus this names the menu's own action as well, so both it and the
        // QMenu carry the row's name.
        action->setObjectName(name);
        // Stores the action through the pointer to member. The static_assert above guarantees that
        // this fills every MenuActions member, so refreshMenus reads no null pointer.
        if (row.kept)
            m_menuActions.*row.kept = action;
    }
}

// Copies the checked and enabled flags of each kept item from the state onto its action. The pairs
// hold the MenuItem by reference, so the values are read when refresh runs, after the command that
// changed them.
void MainWindow::refreshMenus()
{
    const MenuActions &a = m_menuActions;
    const std::pair<QAction *, const MenuItem &> shown[] = {
        {a.quarterNotes, m_state.quarterNotesItem},
        {a.halfNotes, m_state.halfNotesItem},
        {a.wholeNotes, m_state.wholeNotesItem},
        {a.randomDurations, m_state.randomDurationsItem},
        {a.manualDurations, m_state.manualDurationsItem},
        {a.normalStyle, m_state.normalStyleItem},
        {a.kestrianStyle, m_state.kestrianStyleItem},
        {a.reduce, m_state.reduceItem},
    };
    // setChecked emits toggled but never triggered, so showing a mark here never runs a command
    // again.
    for (const auto &[action, item] : shown) {
        action->setChecked(item.checked);
        action->setEnabled(item.enabled);
    }
}

// Each command goes through run, which calls the lambda and then refresh, so every control shows
// the state the command left.
void MainWindow::newCommand() { run([this] { newMelody(m_state); }); }
void MainWindow::openCommand() { run([this] { openMelody(m_state, m_platform); }); }
void MainWindow::openNamedCommand(const QString &melodyFile)
{
    // Captures by reference because melodyFile is a reference parameter. run calls the lambda
    // before it returns, so the reference is still valid when it is used.
    run([&] { openNamedMelody(m_state, m_platform, melodyFile); });
}
void MainWindow::saveCommand() { run([this] { saveMelody(m_state, m_platform); }); }
void MainWindow::saveAsCommand() { run([this] { saveMelodyAs(m_state, m_platform); }); }
void MainWindow::printCommand() { run([this] { printReportOrMelody(m_state, m_platform); }); }
void MainWindow::generateCommand() { run([this] { generate(m_state, m_platform); }); }
void MainWindow::normalStyle() { run([this] { chooseNormalStyle(m_state); }); }
void MainWindow::kestrianStyle() { run([this] { chooseKestrianStyle(m_state); }); }
void MainWindow::reduceCommand() { run([this] { reduceMelody(m_state); }); }

// The five Global Display items share one state function and differ only in the DurationChoice
// they pass.
void MainWindow::quarterNotes() { run([this] { globalDisplayCommand(m_state, DurationChoice::Quarter); }); }
void MainWindow::halfNotes() { run([this] { globalDisplayCommand(m_state, DurationChoice::Half); }); }
void MainWindow::wholeNotes() { run([this] { globalDisplayCommand(m_state, DurationChoice::Whole); }); }
void MainWindow::randomDurations() { run([this] { globalDisplayCommand(m_state, DurationChoice::Random); }); }
void MainWindow::manualDurations() { run([this] { globalDisplayCommand(m_state, DurationChoice::Manual); }); }

// Opening a window that writes the report changes the state as well.
void MainWindow::printPreviewCommand() { run([this] { m_windows->showPrintPreview(m_state); }); }
// These four call the secondary windows directly, without run, so no refresh of the main window
// follows them.
void MainWindow::showStaff() { m_windows->showStaff(); }
void MainWindow::showTablature() { m_windows->showTablature(); }
void MainWindow::showCircleOfFifths() { m_windows->showCircleOfFifths(); }
void MainWindow::showMelodyInformation() { m_windows->showMelodyInformation(m_state); }
