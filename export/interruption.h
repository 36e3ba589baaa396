// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ctrl+C and termination set a flag instead of ending the program, so that
// playing stops cleanly and an interrupted output leaves no file behind.
void watchInterruptions();
bool interrupted();
// The signal that interrupted the program, or 0.
int interruptingSignal();
