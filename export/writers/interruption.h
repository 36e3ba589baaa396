// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <functional>

// Ctrl+C and termination. The export checks interrupted() where it can stop
// cleanly (rendering, playing, before the output takes its place). Where it
// cannot (FluidSynth loading a sound font, a big melody being read, a pipe
// waiting for its reader), a watcher thread ends the program a moment after
// the signal, removing the unfinished output first.
void watchInterruptions();
bool interrupted();
// What a signal does to the export running.
void requestInterruption();

// While playing, an interruption ends the program by the signal itself (its
// default action), so that a shell loop around the program stops too.
void endBySignalWhenInterrupted(bool ends);
// Ends the program by the signal that interrupted it; exit code 1 when the
// interruption came from no signal.
[[noreturn]] void endByInterruptingSignal();

// Marks the export as running for as long as it lives: only then does an
// interruption end the program from the watcher.
class InterruptibleWork {
public:
    InterruptibleWork();
    ~InterruptibleWork();
    InterruptibleWork(const InterruptibleWork &) = delete;
    InterruptibleWork &operator=(const InterruptibleWork &) = delete;
};

// The file, by its name in the system's encoding, that an interruption
// removes: the output while it is incomplete. Empty for none.
void setUnfinishedFile(const QByteArray &name);

// What the watcher does before it ends the program, for as long as this
// lives: stop a helper program and remove what it has made, say. One at a
// time; it runs in the watcher's thread while the export may still be
// running.
class InterruptionCleanup {
public:
    explicit InterruptionCleanup(std::function<void()> cleanup);
    ~InterruptionCleanup();
    InterruptionCleanup(const InterruptionCleanup &) = delete;
    InterruptionCleanup &operator=(const InterruptionCleanup &) = delete;
};

// Runs finish (the output taking its place) unless the export has been
// interrupted; an interruption cannot end the program half-way through it.
// False when interrupted or when finish fails.
bool finishUnlessInterrupted(const std::function<bool()> &finish);
