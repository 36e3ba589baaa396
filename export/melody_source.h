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

// Reads a melody file through Open. Returns nothing, with the reason in
// error, for a missing or unreadable file and for a file that is not a
// melody record.
std::optional<MelodySource> loadMelodyFile(const QString &path, QString *error);
// The same for a melody record read from standard input.
std::optional<MelodySource> loadStandardInput(QString *error);
