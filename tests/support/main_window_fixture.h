#pragma once

#include "support/fake_platform.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A started main window on a fake platform, in a working folder of its own
// (start-up creates the scratch file there). The splash waits 1 ms.
struct StartedMainWindow {
    QTemporaryDir folder;
    QString previousFolder = QDir::currentPath();
    FakePlatform platform;
    std::unique_ptr<MainWindow> window;

    StartedMainWindow()
    {
        QDir::setCurrent(folder.path());
        window = std::make_unique<MainWindow>(platform, std::chrono::milliseconds(1));
        window->startUp();
    }
    ~StartedMainWindow()
    {
        window.reset();
        QDir::setCurrent(previousFolder);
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
