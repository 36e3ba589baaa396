// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>

// Entries that someone else may leave where the program expects its own file.
enum class Planted { LinkToFile, DanglingLink, Fifo, Folder };

inline const char *nameOf(Planted kind)
{
    static const char *const names[] = {"link to a file", "link to a missing file", "fifo", "folder"};
    return names[int(kind)];
}

// Puts an entry of that kind at path; a link points to target, or to
// missing for a link to a missing file. False when the entry could not be made.
inline bool plant(Planted kind, const QString &path, const QString &target, const QString &missing)
{
    switch (kind) {
    case Planted::LinkToFile:
        return QFile::link(target, path);
    case Planted::DanglingLink:
        return QFile::link(missing, path);
    case Planted::Fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Planted::Folder:
        return QDir().mkdir(path);
    }
    return false;
}

Q_DECLARE_METATYPE(Planted)
