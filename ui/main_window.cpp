// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include "files/report.h"
#include "settings/settings_panel.h"
#include "ui/artwork.h"
#include "ui/design_font.h"
#include "ui/listing_binding.h"
#include "ui/main_layout.h"
#include "ui/secondary_windows.h"
#include "ui/shortcut_guard.h"
#include "ui/splash.h"
#include "ui/task_bar.h"
#include "ui/twips.h"
#include "ui/window_placement.h"

#include "core/version.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

#include <vector>

MainWindow::MainWindow(Platform &platform, std::chrono::milliseconds splashWait, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint),
      m_platform(platform),
      m_splashWait(splashWait),
      m_windows(std::make_unique<SecondaryWindows>())
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral(TUNOVO_CAPTION));
    setWindowIcon(artwork::programIcon());

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("mainInside"));
    central->setFixedSize(twips::toPixels(main_layout::kInsideWidth),
                          twips::toPixels(main_layout::kInsideHeight));
    m_controls = main_layout::build(central);
    setCentralWidget(central);
    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    const MainControls &c = m_controls;
    m_listing = new ListingBinding(m_state.melodyListing, c.melodyListing, this);
    auto *exitGuard = new ShortcutGuard(QKeySequence(Qt::CTRL | Qt::Key_X), this);
    exitGuard->guard(c.melodyListing);
    // A list's edit area takes its keys through the list, which has the focus.
    for (QComboBox *list : {c.loopLengthList, c.timeSignatureList, c.modeList, c.keyList})
        exitGuard->guard(list);

    bindSettingsPanel();
    bindKeyNotes();
}

MainWindow::~MainWindow() = default;

void MainWindow::startUp(const std::optional<QString> &melodyFile)
{
    // A splash shown for no time at all would never be seen.
    if (m_splashWait.count() > 0) {
        Splash splash;
        splash.showFor(m_splashWait);
    }
    placeOnScreen();
    show();
    // The splash had the focus; give it to the window, so that its menus'
    // access keys work without a click first.
    raise();
    activateWindow();
    prepareSettingsPanel(m_state);
    createScratchFile(m_state, QDir::currentPath());
    m_state.printsMelodyFile = false;
    refresh();
    if (melodyFile)
        openNamedCommand(*melodyFile);
}

// The design's fixed position, unless that leaves part of the window off the
// screen: a borderless window has no title bar to drag it back by.
void MainWindow::placeOnScreen()
{
    const QPoint fixed(twips::toPixels(main_layout::kScreenLeft),
                       twips::toPixels(main_layout::kScreenTop));
    QScreen *screen = QGuiApplication::screenAt(fixed);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        move(fixed);
        return;
    }
    // The fixed size constraint sizes the window only once its layout runs.
    layout()->activate();
    move(window_placement::placed(screen->availableGeometry(), frameGeometry().size(), fixed));
}

void MainWindow::refresh()
{
    // Block every control's own signals so that showing a value never runs a
    // command; the text box's document keeps its signals to lay itself out.
    // Menu items keep their signals: showing a check mark never triggers an
    // item, and an item's group follows it through them.
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(main_layout::rows().size());
    main_layout::forEachControl(m_controls, [&](QWidget *widget) { blockers.emplace_back(widget); });

    refreshSettingsPanel();
    refreshKeyNotes();
    refreshMenus();
    m_listing->refresh();
}

void MainWindow::exitCommand()
{
    close();
}

// The window has no task-bar entry. Asked for before each time the window is
// mapped, which happens right after this event.
void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        task_bar::keepOut(windowHandle());
}

// Whatever asks the window to close (Exit, or the window system, such as
// Alt+F4) ends it the same way: the Circle of Fifths closes with it.
void MainWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    m_windows->closeCircleOfFifths();
}
