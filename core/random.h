// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The generator itself, apart from the clock.
class RandomGenerator {
public:
    // Folds the clock reading into the state without discarding the state.
    void reseed(double secondsSinceMidnight);
    // A value uniformly distributed in [0, 1).
    double nextUnit();

private:
    quint64 m_state = 0x853c49e6748fea9bULL;
};
