// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/console/composition.h"

#include "compose/console/seeded_platform.h"
#include "compose/generate.h"
#include "compose/kestrian.h"
#include "files/file_menu.h"
#include "settings/settings_panel.h"
#include "state/main_state.h"

#include <utility>

QByteArray composeMelody(MainState &state, Platform &platform, const CompositionChoices &choices)
{
    newMelody(state);
    // Automatic's order: the mode comes before the key, whose scale it builds.
    const std::pair<Setting, std::optional<int>> settings[] = {
        {Setting::TimeSignature, choices.timeSignature},
        {Setting::Mode, choices.mode},
        {Setting::Key, choices.key},
        {Setting::LoopLength, choices.loopLength},
    };
    for (const auto &[setting, position] : settings) {
        if (position)
            selectEntry(state, setting, *position);
        else
            chooseRandomly(state, platform, setting);
    }
    globalDisplayCommand(state, choices.durations);
    if (choices.kestrian)
        chooseKestrianStyle(state);
    else
        chooseNormalStyle(state);
    generate(state, platform);
    return melodyRecord(state);
}

std::vector<QByteArray> composeMelodies(const CompositionChoices &choices, int count, quint64 seed)
{
    SeededPlatform platform(seed);
    MainState state;
    prepareSettingsPanel(state);
    std::vector<QByteArray> melodies;
    melodies.reserve(std::size_t(qMax(count, 0)));
    for (int i = 0; i < count; ++i)
        melodies.push_back(composeMelody(state, platform, choices));
    return melodies;
}
