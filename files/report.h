#pragma once

#include <QByteArray>
#include <QString>

struct MainState;
class Platform;

// The labelled report of the current display fields and listing, as bytes.
QByteArray report(const MainState &state);

// Start-up: puts an empty scratch file "tn.Dat" in folder (the working
// directory) in the place of any entry of that name, and remembers its
// absolute path. When it cannot be created the program goes on and keeps
// the report in memory only.
void createScratchFile(MainState &state, const QString &folder);

// Builds the report, keeps it in lastReport and writes it into the scratch
// file, if there is one. Returns false when the scratch file could not be
// written.
bool savestuff(MainState &state);

// The Print command.
void print(MainState &state, Platform &platform);

// The text the Print Preview window shows when it opens: writes the report,
// then reads back the source that saveStat chooses, each line with CR LF.
// Empty when the source cannot be read.
QString printPreviewText(MainState &state);
