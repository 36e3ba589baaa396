// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// A melody file as Open shows it: the settings fields and the listing.
struct MelodySource {
    QString fileName;  // as the user named it, for messages
    QString title;     // the file's name without folder and extension
    QString timeSignature;
    QString mode;
    QString key;
    QString listing;
};

// The most notes (and rests) a melody may hold: more than any melody made
// by the program, and few enough that every output stays small and quick.
inline constexpr qsizetype kMaxNotes = 100000;

// Reads a melody file through Open. Returns nothing, with the reason in
// error, for a missing or unreadable file, for a file that is not a
// melody record and for a melody of more than kMaxNotes notes.
std::optional<MelodySource> loadMelodyFile(const QString &path, QString *error);
// The same for a melody record read from standard input.
std::optional<MelodySource> loadStandardInput(QString *error);
