// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/kestrian.h"

#include "compose/loop.h"
#include "compose/note_entry.h"
#include "state/main_state.h"
#include "state/random_draw.h"

namespace {

// Lists the loop's entries in the pattern's order.
void listKestrianPattern(MainState &state)
{
    state.melodyListing.reset();
    const std::optional<int> n = loopLength(state.loopLengthText);
    if (!n)
        return;
    for (int position : kestrianPattern(*n))
        state.melodyListing.append(state.kestrianLoop[position]);
}

}  // namespace

void chooseNormalStyle(MainState &state)
{
    state.normalStyleItem.checked = true;
    state.kestrianStyleItem.checked = false;
}

void chooseKestrianStyle(MainState &state)
{
    state.kestrianStyleItem.checked = true;
    state.normalStyleItem.checked = false;
    // The style ignores durations, so the duration items stay locked for the
    // rest of the run; their check marks keep deciding hand-entered notes.
    for (MenuItem *item : {&state.quarterNotesItem, &state.halfNotesItem, &state.wholeNotesItem,
                           &state.randomDurationsItem, &state.manualDurationsItem})
        item->enabled = false;
}

void generateKestrian(MainState &state, Platform &platform)
{
    const std::optional<int> n = loopLength(state.loopLengthText);
    if (!n)
        return;

    // Every Kestrian note is a quarter note, whatever the duration menu says.
    int j = 1;
    for (int i = 0; i != *n - 1; ++i, ++j) {
        const std::optional<Degree> degree = loopDegree(drawRandom(state, platform, kLoopDrawSize));
        state.kestrianLoop[j] = listing::entry(degree ? noteText(state, *degree) : listing::kRestText, Duration::Quarter);
    }

    const Degree closing = closingDegree(drawRandom(state, platform, kClosingDrawSize));
    state.kestrianLoop[*n] = listing::entry(noteText(state, closing), Duration::Quarter);

    listKestrianPattern(state);
}

QList<int> kestrianPattern(int n)
{
    QList<int> pattern;
    if (n < 1)
        return pattern;
    const auto wrap = [n](int x) { return (x - 1) % n + 1; };
    pattern.reserve(4 * n);
    for (int k = 1; k <= n; ++k)
        pattern << k << wrap(4 * k - 2) << wrap(2 * k) << wrap(4 * k);
    return pattern;
}
