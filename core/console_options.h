// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

// What the console programs share: --help, --help-all, --version and the
// parser each program adds its own options to.
class ConsoleOptions {
public:
    bool helpAsked() const { return m_parser.isSet(m_help) || m_parser.isSet(m_helpAll); }
    bool versionAsked() const { return m_parser.isSet(m_version); }
    QString helpText() const { return m_parser.helpText(); }

    // Prints the help on standard output, or the program's name and
    // version; true when either was asked for.
    bool answeredHelpOrVersion(const char *program) const;
    // Prints "program: message" and the line "Try 'program --help'." on
    // standard error; returns the usage error's exit code.
    int usageError(const char *program, const QString &message) const;

    static constexpr int kUsageErrorCode = 2;

protected:
    explicit ConsoleOptions(const QString &description);

    // Parses the arguments as they came from the system; false with the
    // text of the usage error otherwise.
    bool parseArguments(const QStringList &arguments, QString *error);

    QCommandLineParser m_parser;

private:
    QCommandLineOption m_help;
    QCommandLineOption m_helpAll;
    QCommandLineOption m_version;
};
