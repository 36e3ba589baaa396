#include "generate.h"

#include "kestrian.h"
#include "main_state.h"
#include "note_entry.h"
#include "random.h"

std::optional<Degree> loopDegree(qint16 draw)
{
    if (draw >= 0 && draw <= qint16(Degree::Octave))
        return Degree(draw);
    return std::nullopt;
}

Degree closingDegree(qint16 draw)
{
    static constexpr Degree kClosing[] = {Degree::Root, Degree::Third, Degree::Fifth};
    return kClosing[qBound(0, int(draw), 2)];
}

std::optional<int> loopLength(const QString &text)
{
    // Digits only, of any number; leading zeros count for nothing, so "08"
    // and "00008" are 8.
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    qsizetype firstSignificant = 0;
    while (firstSignificant < text.size() && text.at(firstSignificant) == QLatin1Char('0'))
        ++firstSignificant;
    const QStringView significant = QStringView(text).sliced(firstSignificant);
    if (significant.isEmpty() || significant.size() > 2)
        return std::nullopt;
    const int n = significant.toInt();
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
        drawRandom(state, platform, kLoopDrawSize);
        if (const std::optional<Degree> degree = loopDegree(state.rVal)) {
            degreeCommand(state, platform, *degree);
            state.melNotes[i] = noteText(state, *degree);
        } else {
            enterNote(state, platform, kRestText);
            state.melNotes[i] = kRestText;
        }
        ++state.npVal;
    }

    // The closing note: root, third or fifth, never a rest.
    drawRandom(state, platform, kClosingDrawSize);
    const Degree closing = closingDegree(state.rVal);
    degreeCommand(state, platform, closing);
    state.melNotes[*n - 1] = noteText(state, closing);
}
