// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct MainState;
struct MelodyRecord;
class Platform;

// The record of what the window shows: the display fields and the listing.
MelodyRecord shownRecord(const MainState &state);

// The bytes Save writes for what the window shows.
QByteArray melodyRecord(const MainState &state);

// Writes the melody record into the current melody file. Returns false when
// there is no current file or the write failed (error then says why); the old
// file then stays whole.
bool writeMelodyFile(MainState &state, QString *error = nullptr);

// Whether the melody file in use is the one the last Save As named and
// created: the file Save writes and Print shows.
bool saveAsFileInUse(const MainState &state);

// The File menu commands. A cancelled dialog ends the command with nothing
// changed and nothing shown. A failed file operation ends it with the state
// as the steps before it left it, and the platform shows the file and why.
void saveMelodyAs(MainState &state, Platform &platform);
void saveMelody(MainState &state, Platform &platform);
void openMelody(MainState &state, Platform &platform);

// Open of a file named without the dialog, as on the command line: the same
// reading and the same failure messages as when the dialog chose path, which
// the dialog then remembers.
void openNamedMelody(MainState &state, Platform &platform, const QString &path);

// What Open does with the bytes of the file it has read: fills openedLines and
// puts the record's texts back into the display fields and the listing (as
// far as the file reaches; see readMelodyRecord).
void openRecord(MainState &state, QByteArrayView bytes);
