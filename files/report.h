// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

struct MainState;

// The labelled report of the current display fields and listing, as bytes.
QByteArray report(const MainState &state);

// Start-up: puts an empty scratch file "tn.Dat" in folder (the working
// directory) in the place of any entry of that name, and remembers its
// absolute path. When it cannot be created the program goes on and keeps
// the report in memory only.
void createScratchFile(MainState &state, const QString &folder);

// The scratch file's path, or its bare name while there is none on disk.
QString scratchFileName(const MainState &state);
// Replaces the scratch file's content with written, if there is a scratch
// file. Returns false when it could not be written.
bool writeScratchFile(const MainState &state, const QByteArray &written);
