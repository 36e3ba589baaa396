// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/console/seeded_platform.h"

namespace {

constexpr double kSecondsInADay = 24 * 60 * 60;

}  // namespace

SeededPlatform::SeededPlatform(quint64 seed)
{
    // Each half is a whole number a double holds exactly. The step between
    // them makes the order count, so that swapping the halves gives another
    // clock.
    m_clock.reseed(double(seed >> 32));
    m_clock.nextUnit();
    m_clock.reseed(double(seed & 0xffffffffU));
}

double SeededPlatform::secondsSinceMidnight()
{
    return m_clock.nextUnit() * kSecondsInADay;
}
