// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/random.h"

#include <cstring>

namespace {

// splitmix64's finaliser: spreads every input bit over the whole output.
quint64 mix(quint64 z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void RandomGenerator::reseed(double secondsSinceMidnight)
{
    quint64 bits = 0;
    static_assert(sizeof bits == sizeof secondsSinceMidnight);
    std::memcpy(&bits, &secondsSinceMidnight, sizeof bits);
    m_state ^= mix(bits);
}

double RandomGenerator::nextUnit()
{
    m_state += 0x9e3779b97f4a7c15ULL;
    // The top 53 bits give every double of [0, 1) on the 2^-53 grid.
    return double(mix(m_state) >> 11) * 0x1.0p-53;
}
