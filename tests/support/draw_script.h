// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/main_state.h"
#include "testsupport/fake_platform.h"

#include <QList>
#include <QPair>

#include <cmath>

// Makes the next draws of drawRandom yield chosen values: for each draw it
// looks for a clock reading that leads the generator, as it will stand then,
// to the wanted value, and queues that reading on the fake clock. Each pair
// is (draw size n, wanted value).
inline void scriptDraws(const MainState &state, FakePlatform &platform,
                        const QList<QPair<int, int>> &draws)
{
    RandomGenerator generator = state.random;
    double reading = 1000.0;
    for (const auto &[n, wanted] : draws) {
        for (;;) {
            reading += 0.001;
            RandomGenerator trial = generator;
            trial.reseed(reading);
            if (int(std::floor(n * trial.nextUnit())) == wanted) {
                generator = trial;
                platform.scriptedReadings.push_back(reading);
                break;
            }
        }
    }
}
