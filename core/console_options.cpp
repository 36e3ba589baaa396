// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/console_options.h"

#include "core/version.h"

#include <cstdio>

ConsoleOptions::ConsoleOptions(const QString &description)
    : m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays this help."))
    , m_helpAll(QStringLiteral("help-all"), QStringLiteral("Displays this help."))
    , m_version({QStringLiteral("v"), QStringLiteral("version")},
                QStringLiteral("Displays version information."))
{
    // Qt's --help-all would list options of Qt's own that do not apply here.
    m_helpAll.setFlags(QCommandLineOption::HiddenFromHelp);
    m_parser.setApplicationDescription(description);
    m_parser.addOptions({m_help, m_helpAll, m_version});
}

bool ConsoleOptions::parseArguments(const QStringList &arguments, QString *error)
{
    if (m_parser.parse(arguments))
        return true;
    *error = m_parser.errorText();
    return false;
}

int ConsoleOptions::usageError(const char *program, const QString &message) const
{
    // The whole help would scroll the message out of sight.
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program, qPrintable(message), program);
    return kUsageErrorCode;
}

bool ConsoleOptions::answeredHelpOrVersion(const char *program) const
{
    if (helpAsked()) {
        std::fputs(qPrintable(helpText()), stdout);
        return true;
    }
    if (versionAsked()) {
        std::printf("%s %s\n", program, TUNOVO_VERSION);
        return true;
    }
    return false;
}
