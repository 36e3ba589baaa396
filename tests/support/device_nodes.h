// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/sysmacros.h>

// Character devices made in a folder of the test's own, so that a program
// that wrongly replaced its output would replace these, never the system's.
// Making them takes root.
namespace devicenodes {

struct Device {
    unsigned major;
    unsigned minor;
};
// What reads as nothing and takes any write; what takes no write for want
// of room.
inline constexpr Device kNull{1, 3};
inline constexpr Device kFull{1, 7};

inline bool make(const QString &path, Device device)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666,
                   makedev(device.major, device.minor))
        == 0;
}

// Whether path (a link followed) is still that device.
inline bool is(const QString &path, Device device)
{
    struct stat entry {};
    return ::stat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISCHR(entry.st_mode)
        && entry.st_rdev == makedev(device.major, device.minor);
}

inline bool isFifo(const QString &path)
{
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISFIFO(entry.st_mode);
}

}  // namespace devicenodes
