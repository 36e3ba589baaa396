// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <optional>

// What the console programs share: --help, --help-all, --version and the
// parser each program adds its own options to.
class ConsoleOptions {
public:
    bool helpAsked() const { return m_parser.isSet(m_help) || m_parser.isSet(m_helpAll); }
    bool versionAsked() const { return m_parser.isSet(m_version); }
    QString helpText() const { return m_parser.helpText(); }

    // Where the run ends once the command line is parsed: after a usage
    // error ("program: error" and "Try 'program --help'." on standard
    // error, exit code 2),
    // or after the help or the version (exit code 0). Nothing when the run
    // goes on.
    std::optional<int> exitCodeAfterParsing(bool parsed, const QString &error) const;

    static constexpr int kUsageErrorCode = 2;
    // The line that follows every usage error's message.
    static void printTryHelp();

protected:
    // Names the application after program, with the project's version.
    ConsoleOptions(const char *program, const QString &description);

    // Parses the arguments as they came from the system, then makes the
    // plan unless help or the version was asked for (an empty plan then);
    // nothing, with the text of the usage error, when they do not parse.
    template <typename Plan, typename MakePlan>
    std::optional<Plan> parseThen(const QStringList &arguments, QString *error, MakePlan makePlan)
    {
        if (!m_parser.parse(arguments)) {
            *error = m_parser.errorText();
            return std::nullopt;
        }
        if (helpAsked() || versionAsked())
            return Plan{};
        return makePlan();
    }

    QCommandLineParser m_parser;

private:
    QCommandLineOption m_help;
    QCommandLineOption m_helpAll;
    QCommandLineOption m_version;
};
