// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// The files that a running process holds open, read from the kernel's list
// of its file handles.
namespace openfiles {

inline QStringList paths(qint64 pid)
{
    QStringList targets;
    const QFileInfoList handles = QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                                      .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &handle : handles)
        targets.append(handle.symLinkTarget());
    return targets;
}

inline bool holds(qint64 pid, const QString &file)
{
    return paths(pid).contains(file);
}

}  // namespace openfiles
