// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu bar and its shortcut keys.
#include "support/main_window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>

namespace {

// One expected menu item: its object name, its caption, the shortcut text that QKeySequence
// parses, and whether it is checkable, checked and enabled once the window has started. An empty
// caption marks a separator.
struct MenuEntry {
    const char *name;
    const char *caption;  // empty for a separator
    const char *shortcut;
    bool checkable;
    bool checked;
    bool enabledAfterStartUp;
};

// One expected menu, found by object name. The entries are in the order the menu's actions must
// have. A submenu is listed twice: once as an entry of its parent (for example "mnugenstyle" under
// Options) and once as its own MenuDesign, which holds its items.
struct MenuDesign {
    const char *name;
    const char *caption;
    QList<MenuEntry> entries;  // a submenu's items follow as their own MenuDesign
};

// The table read by menu_data and shortcut_data. "mnuReduc" is the only entry with
// enabledAfterStartUp false. "mnuHelp" has no entries, so menu() expects its menu to have no
// actions at all.
const QList<MenuDesign> kMenus = {
    {"mnucrap", "&File",
     {{"mnuNew", "New", "Ctrl+N", false, false, true},
      {"mnuOpen", "Open", "Ctrl+O", false, false, true},
      {"mnusep3", "", "", false, false, true},
      {"mnuSave", "Save", "Ctrl+S", false, false, true},
      {"mnuSaveAs", "Save As...", "", false, false, true},
      {"mnusep2", "", "", false, false, true},
      {"mnuPrint", "Print", "Ctrl+P", false, false, true},
      {"mnuPrintPreview", "Print Preview", "", false, false, true},
      {"munsep1", "", "", false, false, true},
      {"mnuExit", "Exit", "Ctrl+X", false, false, true}}},
    {"mnuActions", "&Actions",
     {{"mnuGenerate", "Generate", "Ctrl+G", false, false, true},
      {"mnusep4", "", "", false, false, true},
      {"mnuPlay", "Play", "", false, false, true},
      {"mnuPause", "Pause", "", false, false, true},
      {"mnuStop", "Stop", "", false, false, true},
      {"mnusep5", "", "", false, false, true},
      {"mnuDisStaff", "Display Staff", "", false, false, true},
      {"mnuDisTab", "Display Tablature", "", false, false, true},
      {"mnuCOf5th", "Display Circle of Fifth", "", false, false, true},
      {"mnuMelInfo", "Display Melody Information", "", false, false, true}}},
    {"mnuoption", "&Options",
     {{"mnugenstyle", "Generation Style", "", false, false, true},
      {"mnuMidiOption", "Midi Options", "", false, false, true}}},
    {"mnugenstyle", "Generation Style",
     {{"mnunormal", "Normal", "Shift+F1", true, true, true},
      {"mnukestrian", "Kestrian", "Shift+F2", true, false, true}}},
    {"mnuDuration", "&Duration",
     {{"mnuReduc", "Reduce", "Ctrl+R", false, false, false},
      {"mnuGlobleDisplay", "Global Display", "", false, false, true}}},
    {"mnuGlobleDisplay", "Global Display",
     {{"mnuQurtNo", "Quarter Notes", "F1", true, true, true},
      {"mnuHalfNo", "Half Notes", "F2", true, false, true},
      {"mnuWholeNo", "Whole Notes", "F3", true, false, true},
      {"mnuRanPic", "Random", "F4", true, false, true},
      {"mnuManual", "Manual", "F5", true, false, true}}},
    {"mnuHelp", "&Help", {}},
};

}  // namespace

class TestMainMenus : public QObject {
    Q_OBJECT
private slots:
    void menuBarOrder();
    void menu_data();
    void menu();
    void shortcut_data();
    void shortcut();
    void shortcutEffects();
    void exitFromInsideTheListing_data();
    void exitFromInsideTheListing();
    void itemsWithoutFunctionChangeNothing();
};

// Only the menu bar's own actions are read, so the two submenus (Generation Style and Global
// Display) are not in the list. The titles keep their '&' mnemonic markers.
void TestMainMenus::menuBarOrder()
{
    // Each test function builds its own local StartedMainWindow, so nothing carries over between
    // rows.
    StartedMainWindow main;
    QStringList titles;
    for (QAction *action : main.window->menuBar()->actions())
        titles.append(action->text());
    QCOMPARE(titles, QStringList({"&File", "&Actions", "&Options", "&Duration", "&Help"}));
}

void TestMainMenus::menu_data()
{
    // Each row holds only an index into kMenus, and menu() reads the design from the table. Rows
    // are named by the menu's object name, for example "mnuGlobleDisplay".
    QTest::addColumn<int>("index");
    for (int i = 0; i < kMenus.size(); ++i)
        QTest::newRow(kMenus[i].name) << i;
}

void TestMainMenus::menu()
{
    QFETCH(int, index);
    const MenuDesign &design = kMenus[index];
    StartedMainWindow main;
    // The menu is looked up by object name, so this checks submenus as well as menu bar menus. A
    // missing menu fails the row at the next line.
    auto *menu = main.find<QMenu>(design.name);
    QVERIFY(menu);
    QCOMPARE(menu->title(), QString::fromLatin1(design.caption));
    QVERIFY(menu->isEnabled());
    const QList<QAction *> actions = menu->actions();
    // The counts are compared first so that the loop below can index design.entries by the
    // action's position without going out of range.
    QCOMPARE(actions.size(), design.entries.size());
    for (int i = 0; i < actions.size(); ++i) {
        const MenuEntry &entry = design.entries[i];
        QAction *action = actions[i];
        QCOMPARE(action->objectName(), QString::fromLatin1(entry.name));
        // An action must be a separator exactly when its caption is empty. Separators have no
        // text, shortcut or check state, so the checks after this are skipped for them.
        QCOMPARE(action->isSeparator(), QByteArray(entry.caption).isEmpty());
        if (action->isSeparator())
            continue;
        QCOMPARE(action->text(), QString::fromLatin1(entry.caption));
        // An empty shortcut text gives an empty QKeySequence, so every item without a key in the
        // table must have no shortcut. "Shift+F1", for example, must parse to the same sequence
        // the action holds.
        QCOMPARE(action->shortcut(), QKeySequence(QString::fromLatin1(entry.shortcut)));
        QCOMPARE(action->isCheckable(), entry.checkable);
        QCOMPARE(action->isChecked(), entry.checked);
        QCOMPARE(action->isEnabled(), entry.enabledAfterStartUp);
    }
}

void TestMainMenus::shortcut_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("action");
    for (const MenuDesign &menu : kMenus) {
        for (const MenuEntry &entry : menu.entries) {
            // Only entries with a key get a row. Reduce is left out because it is disabled after
            // start-up; shortcutEffects covers its key once it has been enabled. Rows are named by
            // the key text, such as "Ctrl+N".
            if (QByteArray(entry.shortcut).isEmpty() || QByteArray(entry.name) == "mnuReduc")
                continue;
            QTest::newRow(entry.shortcut) << QKeySequence(QString::fromLatin1(entry.shortcut))
                                          << QString::fromLatin1(entry.name);
        }
    }
}

// Each key pressed on the window runs its item's command.
void TestMainMenus::shortcut()
{
    // Each row supplies the key to press and the object name of the action that key must trigger.
    QFETCH(QKeySequence, key);
    QFETCH(QString, action);
    StartedMainWindow main;
    // The window must be active, or the key sequence would not reach the window's shortcuts.
    QVERIFY(main.activate());
    QSignalSpy triggered(main.find<QAction>(action.toLatin1().constData()), &QAction::triggered);
    QTest::keySequence(main.window.get(), key);
    // Exactly one emission: the key must neither miss its action nor trigger it twice. This also
    // holds for Ctrl+X, whose action is Exit.
    QCOMPARE(triggered.size(), 1);
}

// Keys run the commands themselves, not just their items.
void TestMainMenus::shortcutEffects()
{
    StartedMainWindow main;
    QVERIFY(main.activate());
    MainState &state = main.window->state();
    QWidget *window = main.window.get();

    // F5 selects Manual durations, and that choice must also enable the quarter-note option
    // widget.
    QTest::keyClick(window, Qt::Key_F5);
    QVERIFY(state.manualDurationsItem.checked);
    QVERIFY(main.find<QWidget>("optQurtNo")->isEnabled());
    // The Global Display items exclude each other: once F4 checks Random, Manual must no longer be
    // checked.
    QTest::keyClick(window, Qt::Key_F4);
    QVERIFY(state.randomDurationsItem.checked);
    QVERIFY(!main.find<QAction>("mnuManual")->isChecked());
    QVERIFY(main.find<QAction>("mnuRanPic")->isChecked());

    // Shift+F2 selects the Kestrian style, and with it the quarter-notes duration item becomes
    // disabled.
    QTest::keyClick(window, Qt::Key_F2, Qt::ShiftModifier);
    QVERIFY(state.kestrianStyleItem.checked);
    QVERIFY(main.find<QAction>("mnukestrian")->isChecked());
    QVERIFY(!main.find<QAction>("mnuQurtNo")->isEnabled());

    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    // The fake platform counts the dialogs, so these checks show that Ctrl+O and Ctrl+S each
    // opened a dialog exactly once.
    QCOMPARE(main.platform.openDialogsShown, 1);
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(main.platform.saveDialogsShown, 1);

    // Reduce's key works once a Normal melody has enabled it.
    QTest::keyClick(window, Qt::Key_F1, Qt::ShiftModifier);
    // Calls the signal directly, as a choice in the drop-down list would. Index 3 must give a loop
    // length of "4".
    main.find<QComboBox>("cmbTop")->activated(3);
    QCOMPARE(state.loopLengthText, QStringLiteral("4"));
    QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(state.reduceItem.enabled);
    // The revision is saved before Ctrl+R, so an increase shows that Reduce actually changed the
    // listing.
    const quint64 revision = state.melodyListing.revision();
    QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(state.melodyListing.revision() > revision);

    // Ctrl+N must clear the loop length and leave only the header in the listing.
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(state.loopLengthText, QString());
    QCOMPARE(state.melodyListing.text(), QStringLiteral("Note\tDuration"));
}

void TestMainMenus::exitFromInsideTheListing_data()
{
    // One row for the listing text box and one for the editable cmbMode list.
    QTest::addColumn<QString>("input");
    QTest::newRow("listing") << QStringLiteral("Text1");
    QTest::newRow("list edit area") << QStringLiteral("cmbMode");
}

// Ctrl+X is Exit, not Cut, also while a text input has the focus.
void TestMainMenus::exitFromInsideTheListing()
{
    QFETCH(QString, input);
    StartedMainWindow main;
    QVERIFY(main.activate());
    // Giving the input focus and selecting all its text means a Cut would visibly remove that
    // text.
    QWidget *target = main.find<QWidget>(input.toLatin1().constData());
    target->setFocus();
    if (auto *text = qobject_cast<QPlainTextEdit *>(target))
        text->selectAll();
    else
        qobject_cast<QComboBox *>(target)->lineEdit()->selectAll();
    const QString before = main.window->state().melodyListing.text();

    // The key goes to the focused input itself, not to the window, so the input gets the first
    // chance to treat Ctrl+X as Cut.
    QTest::keyClick(target, Qt::Key_X, Qt::ControlModifier);
    // A hidden window shows that Exit ran. The checks after it show that no text was cut from the
    // listing or from the list.
    QVERIFY(!main.window->isVisible());
    QCOMPARE(main.window->state().melodyListing.text(), before);
    QCOMPARE(main.find<QPlainTextEdit>("Text1")->toPlainText(), QStringLiteral("Note\tDuration\n"));
    QCOMPARE(main.find<QComboBox>("cmbMode")->currentText(), QStringLiteral("Mode"));
}

void TestMainMenus::itemsWithoutFunctionChangeNothing()
{
    StartedMainWindow main;
    const QString before = main.window->state().melodyListing.text();
    // Play, Pause, Stop and Midi Options are triggered directly, and then the two buttons are
    // clicked. None of them may change the listing or open a window.
    for (const char *name : {"mnuPlay", "mnuPause", "mnuStop", "mnuMidiOption"})
        main.find<QAction>(name)->trigger();
    for (const char *name : {"cmdPlay", "Command1"})
        QTest::mouseClick(main.find<QWidget>(name), Qt::LeftButton);
    QCOMPARE(main.window->state().melodyListing.text(), before);
    QVERIFY(main.window->isVisible());
    int windowsShown = 0;
    // Each visible top-level widget adds 1, because the bool converts to 0 or 1. The main window
    // alone must be visible.
    for (QWidget *widget : QApplication::topLevelWidgets())
        windowsShown += widget->isVisible();
    QCOMPARE(windowsShown, 1);
}

// QTEST_MAIN creates a full application, which these widget tests need.
QTEST_MAIN(TestMainMenus)
#include "test_main_menus.moc"
