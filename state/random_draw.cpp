// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/random_draw.h"

#include "state/main_state.h"
#include "state/platform.h"

#include <cmath>

qint16 drawRandom(MainState &state, Platform &platform, qint16 n)
{
    // Reseed before drawing, so this clock reading already shapes the value drawn.
    state.random.reseed(platform.secondsSinceMidnight());
    const double u = state.random.nextUnit();
    // With n = 8 and u = 0.49, 3.92 floors to 3.
    return qint16(std::floor(n * u));
}
