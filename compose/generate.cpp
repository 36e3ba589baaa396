#include "generate.h"

#include "kestrian.h"
#include "main_state.h"
#include "note_entry.h"
#include "random.h"

namespace {

// The rest steps at slot npVal: like a degree command, with the note text "x".
void writeRest(MainState &state, Platform &platform, int position)
{
    chooseDuration(state, platform);
    const QString entry = listing::entry(QStringLiteral("x"), state.dur);
    state.Text1.append(entry);
    state.melNotes[position] = QStringLiteral("x");
    state.slotEntries[state.npVal] = entry;
    state.slotDurs[state.npVal] = state.dur;
}

}  // namespace

std::optional<int> loopLength(const QString &text)
{
    if (text.isEmpty() || text.size() > 4)
        return std::nullopt;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int n = text.toInt();
    if (n < 1 || n > 16)
        return std::nullopt;
    return n;
}

void generate(MainState &state, Platform &platform)
{
    if (!loopLength(state.lblTopNum))
        return;
    if (state.mnunormal.checked)
        generateNormal(state, platform);
    if (state.mnukestrian.checked)
        generateKestrian(state, platform);
    if (state.mnunormal.checked)
        state.mnuReduc.enabled = true;
}

void generateNormal(MainState &state, Platform &platform)
{
    const std::optional<int> n = loopLength(state.lblTopNum);
    if (!n)
        return;

    state.Text1.reset();
    state.npVal = 0;
    for (int i = 0; i != *n - 1; ++i) {
        drawRandom(state, platform, 9);
        if (state.rVal >= 0 && state.rVal <= 7) {
            const auto degree = Degree(state.rVal);
            degreeCommand(state, platform, degree);
            state.melNotes[i] = noteText(state, degree);
        } else {
            writeRest(state, platform, i);
        }
        ++state.npVal;
    }

    // The closing note: root, third or fifth, never a rest.
    drawRandom(state, platform, 3);
    static constexpr Degree kClosing[] = {Degree::Root, Degree::Third, Degree::Fifth};
    if (state.rVal >= 0 && state.rVal <= 2) {
        const Degree degree = kClosing[state.rVal];
        degreeCommand(state, platform, degree);
        state.melNotes[*n - 1] = noteText(state, degree);
    }
}
