// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/version.h"
#include "ui/dialog_folder.h"
#include "ui/main_window.h"
#include "ui/process_settings.h"
#include "ui/qt_platform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>
#include <optional>

namespace {

constexpr int kUsageError = 2;

// What the command line asks for: to end at once with exitCode, or to start
// the window, with the melody file to open in it, if one was named.
struct StartRequest {
    std::optional<int> exitCode;
    std::optional<QString> melodyFile;
};

// Read on a core application alone, before the window system is reached:
// --help and --version need no display and make no scratch file. Qt's own
// window options are no exception: the window takes one file and no option.
StartRequest readCommandLine(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tunovo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TUNOVO_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Composes short melodies from modes, keys and a few rules of music theory. A melody "
        "file named here is opened as File > Open opens it."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version."));
    parser.addOptions({help, version});
    parser.addPositionalArgument(QStringLiteral("MELODY"),
                                 QStringLiteral("A melody file (.tnf) to open at start."),
                                 QStringLiteral("[MELODY]"));

    QString error;
    const bool parsed = parser.parse(QCoreApplication::arguments());
    const QStringList files = parser.positionalArguments();
    if (!parsed)
        error = parser.errorText();
    else if (files.size() > 1)
        error = QStringLiteral("Only one melody file can be opened.");
    else if (files.size() == 1 && files.constFirst().isEmpty())
        error = QStringLiteral("The melody file's name is empty.");
    if (!error.isEmpty()) {
        std::fprintf(stderr, "tunovo: %s\n%s", qPrintable(error), qPrintable(parser.helpText()));
        return {kUsageError, std::nullopt};
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return {0, std::nullopt};
    }
    if (parser.isSet(version)) {
        std::printf("tunovo %s\n", TUNOVO_VERSION);
        return {0, std::nullopt};
    }
    if (files.isEmpty())
        return {};
    return {std::nullopt, files.constFirst()};
}

}  // namespace

int main(int argc, char *argv[])
{
    const StartRequest request = readCommandLine(argc, argv);
    if (request.exitCode)
        return *request.exitCode;

    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(true);  // Exit may leave other windows open
    // Docks and task bars match the window to its launcher by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tunovo.tunovo"));
    process_settings::apply();
    QtPlatform platform(nullptr, dialog_folder::firstFolder(QDir::currentPath()));
    MainWindow window(platform, std::chrono::seconds(5));
    platform.setParentWidget(&window);
    window.startUp(request.melodyFile);
    return app.exec();
}
