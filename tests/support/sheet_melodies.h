// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/export_cases.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Melodies in every time signature, mode and a few keys, for the sheets
// that LilyPond engraves, and the tools that read the sheets back.
namespace sheetmelodies {

struct Melody {
    const char *name;
    const char *time;
    const char *mode;
    const char *key;
    QStringList entries;
};

// Each fills its measures; half and whole notes cross beats and bar lines.
inline const QList<Melody> &all()
{
    static const QList<Melody> melodies = {
        {"two-four", "2/4", "Major", "C", {"C\t1", "E\t1", "G\t2", "^C\t1", "x\t1"}},
        {"three-four", "3/4", "Dorian", "D", {"D\t2", "F\t1", "A\t1", "C\t2"}},
        {"four-four", "4/4", "Phygian", "E", {"E\t1", "F\t2", "G\t1", "A\t4"}},
        {"five-four", "5/4", "Lydian", "A#/Bb", {"A#/Bb\t4", "C\t1", "D\t2", "E\t2", "F\t1"}},
        {"seven-four", "7/4", "Mixolydian", "E", {"E\t2", "G#/Ab\t1", "B\t4", "D\t2", "C#/Db\t1", "^E\t4"}},
        {"six-eight", "6/8", "Minor", "C", {"C\t1", "D#/Eb\t1", "G\t1", "A#/Bb\t2", "^C\t1"}},
        {"two-two", "2/2", "Locrian", "B", {"B\t1", "D\t1", "F\t2", "A\t4"}},
    };
    return melodies;
}

// Writes the first count melodies into the folder; their paths in order.
inline QStringList write(const QDir &folder, qsizetype count = all().size())
{
    QStringList paths;
    for (const Melody &melody : all().first(count)) {
        const QString path = folder.filePath(QLatin1String(melody.name) + QStringLiteral(".tnf"));
        fixtures::writeBytes(path, exportcases::melodyFile(QLatin1String(melody.time), QLatin1String(melody.mode),
                                                           QLatin1String(melody.key), melody.entries));
        paths.append(path);
    }
    return paths;
}

// A program that the test packages install, or an empty name after a
// failed check naming its Debian package.
inline QString tool(const char *name, const char *package)
{
    const QString path = QStandardPaths::findExecutable(QLatin1String(name));
    if (path.isEmpty())
        qWarning("%s is missing (Debian package %s): scripts/install-deps test installs it", name, package);
    return path;
}

}  // namespace sheetmelodies
