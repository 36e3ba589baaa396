// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/console/compose_options.h"

#include "core/loop_length.h"
#include "settings/settings_panel.h"
#include "state/main_state.h"

#include <array>
#include <limits>
#include <utility>

namespace {

const QString kRandom = QStringLiteral("random");

bool isRandom(const QString &text)
{
    return text.compare(kRandom, Qt::CaseInsensitive) == 0;
}

bool digitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The position of the entry that name names in any case, or nothing.
std::optional<int> positionOf(const QStringList &entries, const QString &name)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return std::nullopt;
}

// The loop length is a number, so "08" is 8 as it is in the window.
std::optional<int> loopLengthPosition(const QStringList &entries, const QString &text)
{
    const std::optional<int> n = loopLength(text);
    return n ? positionOf(entries, QString::number(*n)) : std::nullopt;
}

const std::array<std::pair<QLatin1String, DurationChoice>, 4> kDurationNames = {{
    {QLatin1String("quarter"), DurationChoice::Quarter},
    {QLatin1String("half"), DurationChoice::Half},
    {QLatin1String("whole"), DurationChoice::Whole},
    {QLatin1String("random"), DurationChoice::Random},
}};

const QLatin1String kNormal("normal");
const QLatin1String kKestrian("kestrian");

QString listed(const QStringList &entries)
{
    return entries.join(QStringLiteral(", "));
}

QString lengthRange()
{
    return QStringLiteral("%1 to %2").arg(kMinLoopLength).arg(kMaxLoopLength);
}

QString countRange()
{
    return QStringLiteral("%1 to %2").arg(kMinMelodyCount).arg(kMaxMelodyCount);
}

QCommandLineOption settingOption(const char *name, const QString &what, const QString &values,
                                 const char *valueName)
{
    return QCommandLineOption(QLatin1String(name),
                              QStringLiteral("%1: %2, or random (the default).").arg(what, values),
                              QLatin1String(valueName), kRandom);
}

}  // namespace

ComposeOptions::WindowLists ComposeOptions::windowLists()
{
    MainState state;
    prepareSettingsPanel(state);
    return {state.loopLengthList.entries, state.timeSignatureList.entries, state.modeList.entries,
            state.keyList.entries};
}

ComposeOptions::ComposeOptions()
    : ConsoleOptions("tunovo-compose", QStringLiteral(
          "Composes Tunovo melody files by the window's own rules: the settings given, the others "
          "drawn, then Generate. Names are those of the window's lists, in any case."))
    , m_lists(windowLists())
    , m_count(QStringLiteral("count"),
              QStringLiteral("Melodies to make, %1 (default %2).").arg(countRange()).arg(kMinMelodyCount),
              QStringLiteral("n"), QString::number(kMinMelodyCount))
    , m_seed(QStringLiteral("seed"),
             QStringLiteral("A whole number from 0 to %1: the same seed and options make the same "
                            "files, byte for byte (default: a new seed each run).")
                 .arg(std::numeric_limits<quint64>::max()),
             QStringLiteral("seed"))
    , m_length(settingOption("length", QStringLiteral("Notes in the loop"), lengthRange(), "n"))
    , m_time(settingOption("time", QStringLiteral("Time signature"), listed(m_lists.timeSignatures),
                           "signature"))
    , m_mode(settingOption("mode", QStringLiteral("Mode"), listed(m_lists.modes), "mode"))
    , m_key(settingOption("key", QStringLiteral("Key"), listed(m_lists.keys), "key"))
    , m_style(QStringLiteral("style"),
              QStringLiteral("Generation style: %1 (the default) or %2.").arg(kNormal, kKestrian),
              QStringLiteral("style"), kNormal)
    , m_durations(QStringLiteral("durations"),
                  QStringLiteral("Note lengths of the %1 style: quarter (the default), half, whole or "
                                 "random; %2 notes are all quarter notes.")
                      .arg(kNormal, kKestrian),
                  QStringLiteral("length"), QStringLiteral("quarter"))
{
    m_parser.addOptions({m_count, m_seed, m_length, m_time, m_mode, m_key,
                         m_style, m_durations});
    m_parser.addPositionalArgument(QStringLiteral("OUTPUT"),
                                   QStringLiteral("The folder for the files melody-001.tnf, "
                                                  "melody-002.tnf, ... (made if missing), or - for one "
                                                  "melody on standard output."));
}

std::optional<CompositionPlan> ComposeOptions::parse(const QStringList &arguments, QString *error)
{
    return parseThen<CompositionPlan>(arguments, error, [&] { return plan(error); });
}

bool ComposeOptions::readSettings(CompositionChoices &choices, QString *error) const
{
    struct SettingOption {
        const QCommandLineOption &option;
        std::optional<int> CompositionChoices::*choice;
        const QStringList &entries;
        QString accepted;
    };
    const SettingOption settings[] = {
        {m_length, &CompositionChoices::loopLength, m_lists.loopLengths,
         QStringLiteral("a whole number from %1").arg(lengthRange())},
        {m_time, &CompositionChoices::timeSignature, m_lists.timeSignatures,
         QStringLiteral("one of %1").arg(listed(m_lists.timeSignatures))},
        {m_mode, &CompositionChoices::mode, m_lists.modes, QStringLiteral("one of %1").arg(listed(m_lists.modes))},
        {m_key, &CompositionChoices::key, m_lists.keys, QStringLiteral("one of %1").arg(listed(m_lists.keys))},
    };
    for (const SettingOption &setting : settings) {
        const QString value = m_parser.value(setting.option);
        if (isRandom(value))
            continue;
        const std::optional<int> position = &setting.option == &m_length
            ? loopLengthPosition(setting.entries, value)
            : positionOf(setting.entries, value);
        if (!position) {
            *error = QStringLiteral("--%1 takes %2, or random")
                         .arg(setting.option.names().constFirst(), setting.accepted);
            return false;
        }
        choices.*setting.choice = position;
    }
    return true;
}

std::optional<CompositionPlan> ComposeOptions::plan(QString *error) const
{
    CompositionPlan plan;
    const QStringList outputs = m_parser.positionalArguments();
    if (outputs.size() != 1 || outputs.constFirst().isEmpty()) {
        *error = QStringLiteral("name one OUTPUT: a folder, or - for standard output");
        return std::nullopt;
    }
    plan.output = outputs.constFirst();

    const QString count = m_parser.value(m_count);
    plan.count = digitsOnly(count) && count.size() <= 4 ? count.toInt() : 0;
    if (plan.count < kMinMelodyCount || plan.count > kMaxMelodyCount) {
        *error = QStringLiteral("--count takes a whole number from %1").arg(countRange());
        return std::nullopt;
    }
    if (m_parser.isSet(m_seed)) {
        bool ok = false;
        const QString seed = m_parser.value(m_seed);
        plan.seed = seed.toULongLong(&ok);
        if (!digitsOnly(seed) || !ok) {
            *error = QStringLiteral("--seed takes a whole number from 0 to %1")
                         .arg(std::numeric_limits<quint64>::max());
            return std::nullopt;
        }
    }
    if (!readSettings(plan.choices, error))
        return std::nullopt;

    const QString style = m_parser.value(m_style);
    plan.choices.kestrian = style.compare(kKestrian, Qt::CaseInsensitive) == 0;
    if (!plan.choices.kestrian && style.compare(kNormal, Qt::CaseInsensitive) != 0) {
        *error = QStringLiteral("--style takes %1 or %2").arg(kNormal, kKestrian);
        return std::nullopt;
    }
    const QString durations = m_parser.value(m_durations);
    bool named = false;
    for (const auto &[name, choice] : kDurationNames) {
        if (durations.compare(name, Qt::CaseInsensitive) == 0) {
            plan.choices.durations = choice;
            named = true;
        }
    }
    if (!named) {
        *error = QStringLiteral("--durations takes quarter, half, whole or random");
        return std::nullopt;
    }
    // A choice that would be quietly ignored is refused.
    if (plan.choices.kestrian && plan.choices.durations != DurationChoice::Quarter) {
        *error = QStringLiteral("--durations has no effect with --style %1, whose notes are all quarter "
                                "notes")
                     .arg(kKestrian);
        return std::nullopt;
    }
    if (plan.output == kStandardOutput && plan.count > 1) {
        *error = QStringLiteral("standard output takes one melody: write %1 melodies into a folder")
                     .arg(plan.count);
        return std::nullopt;
    }
    return plan;
}
