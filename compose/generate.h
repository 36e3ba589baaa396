#pragma once

#include "note_entry.h"

#include <QString>

#include <optional>

struct MainState;
class Platform;

// The loop length N shown in lblTopNum, when it is a whole number from 1 to
// 16 written in decimal digits alone (leading zeros allowed, no sign, no
// blanks); nothing otherwise.
std::optional<int> loopLength(const QString &text);

// What a generator's draws stand for. A loop note is drawn among nine: the
// eight degrees, root to octave, and a rest (8, for which there is no
// degree). The closing note is drawn among three: root, third and fifth.
inline constexpr qint16 kLoopDrawSize = 9;
inline constexpr qint16 kClosingDrawSize = 3;
std::optional<Degree> loopDegree(qint16 draw);
Degree closingDegree(qint16 draw);

// The Generate command: checks the loop length, then runs the generator of
// the style that carries the check mark. Does nothing for a bad loop length.
void generate(MainState &state, Platform &platform);

// A Normal melody of N notes: N - 1 drawn among the eight degrees and a
// rest, then a closing root, third or fifth. Listed and kept in the slots.
void generateNormal(MainState &state, Platform &platform);
