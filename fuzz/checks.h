// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

// What must hold after reading arbitrary bytes. Each check returns an empty
// string when everything holds, or a description of the first fault. The
// fuzz targets abort on a fault; the regression test reports it.
namespace fuzzchecks {

// splitLines agrees with a plain reference splitter, and LineReader hands out
// the same lines one by one.
QString checkLineReader(QByteArrayView bytes);

// Open on a fresh state: the lines it keeps, the display fields it sets, the
// listing it builds, and that saving what it read and opening that again
// gives the same fields and the listing with one more empty line.
QString checkOpen(QByteArrayView bytes);

// A melody file through the exporter's reading, score, MIDI and MusicXML
// writers: the measures are full and joined, ties join equal pitches, the
// score lasts as long as the listing; the MIDI file is well formed and holds
// exactly the score's sounding notes; the MusicXML is well formed and holds
// every note and measure of the score.
QString checkExport(QByteArrayView bytes);

// The whole Open through the main window (a QApplication must exist), on a
// window that shows an earlier melody. The first byte chooses what the user
// picks in the dialog (the file, a link to it, a missing file, a folder, a
// pipe, a file in a missing folder); the rest is the file's content. A file
// that cannot be read changes nothing; a short one changes only the fields
// it holds; the labels and the text box show what the state holds.
QString checkOpenInWindow(QByteArrayView input);
// Closes the window that checkOpenInWindow keeps, before the application
// object goes.
void closeOpenWindow();

}  // namespace fuzzchecks
