// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/console_options.h"

#include "core/version.h"

#include <QCoreApplication>

#include <cstdio>

ConsoleOptions::ConsoleOptions(const char *program, const QString &description)
    : m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays this help."))
    , m_helpAll(QStringLiteral("help-all"), QStringLiteral("Displays this help."))
    , m_version({QStringLiteral("v"), QStringLiteral("version")},
                QStringLiteral("Displays version information."))
{
    QCoreApplication::setApplicationName(QLatin1String(program));
    QCoreApplication::setApplicationVersion(QStringLiteral(TUNOVO_VERSION));
    // Qt's --help-all would list options of Qt's own that do not apply here.
    m_helpAll.setFlags(QCommandLineOption::HiddenFromHelp);
    m_parser.setApplicationDescription(description);
    m_parser.addOptions({m_help, m_helpAll, m_version});
}

void ConsoleOptions::printTryHelp()
{
    std::fprintf(stderr, "Try '%s --help'.\n", qPrintable(QCoreApplication::applicationName()));
}

std::optional<int> ConsoleOptions::exitCodeAfterParsing(bool parsed, const QString &error) const
{
    if (!parsed) {
        // The whole help would scroll the message out of sight.
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(error));
        printTryHelp();
        return kUsageErrorCode;
    }
    if (helpAsked()) {
        std::fputs(qPrintable(helpText()), stdout);
        return 0;
    }
    if (versionAsked()) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()), TUNOVO_VERSION);
        return 0;
    }
    return std::nullopt;
}
