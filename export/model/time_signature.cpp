// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/time_signature.h"

#include <algorithm>

namespace {

constexpr int kMidiClocksPerQuarter = 24;
constexpr int kThirtySecondsPerQuarter = 8;

}  // namespace

int TimeSignature::beat() const
{
    if (is(6, 8))
        return 3;
    if (is(2, 2))
        return 4;
    return kEighthsPerQuarter;
}

std::vector<Click> TimeSignature::clicks() const
{
    std::vector<Click> clicks;
    const int measure = eighths();
    for (int onset = 0; onset < measure; onset += beat())
        clicks.push_back({onset, std::min(beat(), measure - onset), onset == 0});
    return clicks;
}

NoteSymbol TimeSignature::metronomeUnit() const
{
    // Every beat is one symbol's length.
    return *noteSymbolOf(beat());
}

double TimeSignature::metronomePerMinute(int quarterTempo) const
{
    return quarterTempo * double(kEighthsPerQuarter) / beat();
}

MidiTimeSignature TimeSignature::midi() const
{
    int denominatorPower = 0;
    while ((1 << denominatorPower) < beatType)
        ++denominatorPower;
    return {beats, denominatorPower, beat() * kMidiClocksPerQuarter / kEighthsPerQuarter,
            kThirtySecondsPerQuarter};
}

// The middle of 6/8 and 4/4, the boundary of the groups of 5/4 (3+2) and
// 7/4 (4+3). A piece that fills a 6/8 measure, starts on the first beat of
// 4/4 or is a half note on its second beat shows the beats well enough as it
// is. In a measure longer than 4/4 a whole rest would read as the rest of the
// whole measure.
std::optional<int> TimeSignature::cut(int start, int end, bool rest) const
{
    const auto crosses = [&](int point) { return start < point && point < end; };
    if (is(6, 8) && crosses(3) && !(start == 0 && end == 6))
        return 3;
    if (is(4, 4) && crosses(4) && start != 0 && !(start == 2 && end == 6))
        return 4;
    if (is(5, 4) && crosses(6))
        return 6;
    if (is(7, 4) && crosses(8))
        return 8;
    if (rest && end - start == 8 && eighths() > 8)
        return start + 4;
    return std::nullopt;
}
