// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

struct MainState;
class Platform;

// Draws a whole number from 0 to n - 1. Every draw first folds the time of
// day into the generator, so draws made within one clock reading still differ.
qint16 drawRandom(MainState &state, Platform &platform, qint16 n);
