#pragma once

#include <QByteArray>
#include <QString>

struct MainState;
class Platform;

// The labelled report of the current display fields and listing, as bytes.
QByteArray report(const MainState &state);

// Start-up: creates the empty scratch file "tn.Dat" in folder (the working
// directory) and remembers its absolute path. When it cannot be created the
// program goes on and keeps the report in memory instead.
void createScratchFile(MainState &state, const QString &folder);

// Writes the report into the scratch file, or keeps it in memory when there
// is no scratch file. Returns false when the scratch file could not be
// written.
bool savestuff(MainState &state);

// The Print command.
void print(MainState &state, Platform &platform);

// The text the Print Preview window shows when it opens: writes the report,
// then reads back the source that saveStat chooses, each line with CR LF.
// Empty when the source cannot be read.
QString printPreviewText(MainState &state);
