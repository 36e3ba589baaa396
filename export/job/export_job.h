// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/arrangement.h"
#include "export/model/score.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

enum class ExportFormat { Midi, MusicXml, Wav, Flac, Ly, Pdf, Svg, Png };

// The format a name on the command line stands for ("midi" or "mid",
// "musicxml" or "xml", "wav", "flac", "ly", "pdf", "svg", "png", in any
// case), and the one an output
// file's extension stands for.
std::optional<ExportFormat> formatFromName(const QString &name);
std::optional<ExportFormat> formatFromExtension(const QString &path);
// The extension a new file of that format gets, without the dot.
QString extensionOf(ExportFormat format);

// As MELODY, standard input; as OUTPUT, standard output.
inline const QString kStandardStream = QStringLiteral("-");

struct ExportRequest {
    QString melodyPath;  // or kStandardStream
    QString outputPath;  // or kStandardStream; empty to play the melody instead
    // The user named the folder, not the output: whatever entry holds the
    // output's name there is replaced itself, a link never followed.
    bool intoFolder = false;
    ExportFormat format = ExportFormat::Midi;
    Performance performance;
    Arrangement arrangement;  // its chords are chosen for each melody
    QString soundFont;  // empty for the system's sound font
    // The title instead of the melody file's name; a worksheet's title.
    QString title;
    // A worksheet: these melodies, in order, in one document (melodyPath
    // is then unused).
    QStringList sheetMelodies;
    bool answerKey = false;  // the worksheet's melodies again, with lyrics
    bool verbose = false;    // LilyPond's own messages shown
};

struct ExportOutcome {
    QStringList warnings;
    QString error;  // empty on success
    bool wrongUsage = false;  // the options do not suit this melody
};

// The usage error that one of a batch's melody files shows (an option that
// its mode does not suit), found before any of them is exported, so that a
// usage error writes nothing; an empty error otherwise.
ExportOutcome misusedInBatch(const std::vector<ExportRequest> &requests);

// Reads the melody and writes it out, or plays it. On failure the output
// file is neither created nor changed.
ExportOutcome runExport(const ExportRequest &request);
