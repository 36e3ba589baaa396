// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "compose/console/composition.h"

#include "core/console_options.h"

#include <QCommandLineOption>
#include <QString>
#include <QStringList>

#include <optional>

// How many melodies one run makes.
inline constexpr int kMinMelodyCount = 1;
inline constexpr int kMaxMelodyCount = 1000;

// The OUTPUT that stands for standard output.
inline const QString kStandardOutput = QStringLiteral("-");

// What the command line asks for.
struct CompositionPlan {
    CompositionChoices choices;
    int count = kMinMelodyCount;
    std::optional<quint64> seed;  // none: a new one for this run
    QString output;               // a folder, or kStandardOutput
};

// tunovo-compose's options and how they turn into a plan. Settings are named
// as the window's lists show them, in any case.
class ComposeOptions : public ConsoleOptions {
public:
    ComposeOptions();

    // Parses the arguments as they came from the system; the text of the
    // usage error otherwise. A usage error never touches a file.
    std::optional<CompositionPlan> parse(const QStringList &arguments, QString *error);

private:
    bool readSettings(CompositionChoices &choices, QString *error) const;
    std::optional<CompositionPlan> plan(QString *error) const;

    // The entries of the window's lists, which the help names.
    struct WindowLists {
        QStringList loopLengths, timeSignatures, modes, keys;
    };
    static WindowLists windowLists();
    WindowLists m_lists;

    QCommandLineOption m_count;
    QCommandLineOption m_seed;
    QCommandLineOption m_length;
    QCommandLineOption m_time;
    QCommandLineOption m_mode;
    QCommandLineOption m_key;
    QCommandLineOption m_style;
    QCommandLineOption m_durations;
};
