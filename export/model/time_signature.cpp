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

// The middle of 4/4 and 2/2, unless the note starts the measure or is a
// half note on the second quarter, the syncopation it is; the boundary of
// the groups of 5/4 (3+2) and 7/4 (4+3). 2/4, 3/4 and 6/8 are read as they
// are: three quarters in 6/8 are a hemiola, not tied eighths.
std::optional<int> TimeSignature::cut(int start, int end) const
{
    const auto crosses = [&](int point) { return start < point && point < end; };
    if ((is(4, 4) || is(2, 2)) && crosses(4) && start != 0 && !(start == 2 && end == 6))
        return 4;
    if (is(5, 4) && crosses(6))
        return 6;
    if (is(7, 4) && crosses(8))
        return 8;
    return std::nullopt;
}

namespace {

struct Span {
    int start;
    int length;
};

// Where a half rest may stand for two silent quarter beats: beats 1-2 and
// 3-4 of 4/4, beats 1-2 of 3/4 (never 2-3); 5/4 and 7/4 in their groups of
// three and two, four and three quarters, as 3/4 and 4/4 are.
std::vector<Span> halfRests(const TimeSignature &time)
{
    if (time.is(4, 4))
        return {{0, 4}, {4, 4}};
    if (time.is(3, 4))
        return {{0, 4}};
    if (time.is(5, 4))
        return {{0, 4}, {6, 4}};
    if (time.is(7, 4))
        return {{0, 4}, {4, 4}, {8, 4}};
    return {};
}

// A silence from position to end within one beat: a quarter rest where two
// eighths are silent (after an eighth of sound on a beat of 6/8 too), else
// an eighth rest.
int partOfABeat(int position, int end)
{
    return end - position >= kEighthsPerQuarter ? kEighthsPerQuarter : 1;
}

}  // namespace

std::vector<int> TimeSignature::restLengths(int start, int end) const
{
    const std::vector<Span> halves = halfRests(*this);
    std::vector<int> lengths;
    for (int position = start; position < end;) {
        const auto half = std::find_if(halves.begin(), halves.end(), [&](const Span &span) {
            return span.start == position && span.start + span.length <= end;
        });
        const int beatStart = position - position % beat();
        int length = 0;
        if (half != halves.end())
            length = half->length;
        else if (beatStart == position && position + beat() <= end)
            length = beat();  // a quarter, a dotted quarter in 6/8, a half in 2/2
        else
            length = partOfABeat(position, std::min(end, beatStart + beat()));
        lengths.push_back(length);
        position += length;
    }
    return lengths;
}
