// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testsupport/fake_platform.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

// The process works in a fresh folder of its own while this lives, and
// back in the earlier one afterwards, also when a check fails on the way.
struct WorkingFolder {
    QTemporaryDir folder;
    QString previous = QDir::currentPath();

    WorkingFolder() { QDir::setCurrent(folder.path()); }
    ~WorkingFolder() { QDir::setCurrent(previous); }
    QString filePath(const QString &name) const { return folder.filePath(name); }
};

// A started main window on a fake platform, in a working folder of its own
// (start-up creates the scratch file there). The splash waits 1 ms. A melody
// file given is the one the program's command line names.
struct StartedMainWindow {
    WorkingFolder folder;
    FakePlatform platform;
    std::unique_ptr<MainWindow> window;

    explicit StartedMainWindow(const std::optional<QString> &melodyFile = std::nullopt)
    {
        window = std::make_unique<MainWindow>(platform, std::chrono::milliseconds(1));
        window->startUp(melodyFile);
    }

    // Shortcuts of the window reach it only while it is the active window.
    bool activate()
    {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    template <class Widget>
    Widget *find(const char *name) const
    {
        return window->findChild<Widget *>(QString::fromLatin1(name));
    }
};
