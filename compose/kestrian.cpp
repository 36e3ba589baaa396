#include "kestrian.h"

#include "generate.h"
#include "main_state.h"
#include "note_entry.h"
#include "random.h"

namespace {

// A Kestrian entry: always a quarter note.
QString quarterEntry(const QString &noteText)
{
    return listing::entry(noteText, 1);
}

}  // namespace

void chooseNormalStyle(MainState &state)
{
    state.mnunormal.checked = true;
    state.mnukestrian.checked = false;
}

void chooseKestrianStyle(MainState &state)
{
    state.mnukestrian.checked = true;
    state.mnunormal.checked = false;
    // The style ignores durations, so the duration items stay locked for the
    // rest of the run; their check marks keep deciding hand-entered notes.
    for (MenuItem *item : {&state.mnuQurtNo, &state.mnuHalfNo, &state.mnuWholeNo,
                           &state.mnuRanPic, &state.mnuManual})
        item->enabled = false;
}

void generateKestrian(MainState &state, Platform &platform)
{
    const std::optional<int> n = loopLength(state.lblTopNum);
    if (!n)
        return;

    int j = 1;
    for (int i = 0; i != *n - 1; ++i, ++j) {
        drawRandom(state, platform, 9);
        if (state.rVal >= 0 && state.rVal <= 7)
            state.loopEntries[j] = quarterEntry(noteText(state, Degree(state.rVal)));
        else
            state.loopEntries[j] = quarterEntry(QStringLiteral("x"));
    }

    drawRandom(state, platform, 3);
    static constexpr Degree kClosing[] = {Degree::Root, Degree::Third, Degree::Fifth};
    if (state.rVal >= 0 && state.rVal <= 2)
        state.loopEntries[*n] = quarterEntry(noteText(state, kClosing[state.rVal]));

    kesPrint(state);
}

void kesPrint(MainState &state)
{
    state.Text1.reset();
    const std::optional<int> n = loopLength(state.lblTopNum);
    if (!n)
        return;
    for (int position : kestrianPattern(*n))
        state.Text1.append(state.loopEntries[position]);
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
