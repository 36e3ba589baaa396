// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"
#include "ui/process_settings.h"
#include "ui/qt_platform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(true);  // Exit may leave other windows open
    process_settings::apply();
    QtPlatform platform;
    MainWindow window(platform, std::chrono::seconds(5));
    platform.setParentWidget(&window);
    window.startUp();
    return app.exec();
}
