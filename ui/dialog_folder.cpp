// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialog_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace dialog_folder {

QString menuWorkingFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/tunovo"));
}

QString firstFolder(const QString &workingFolder)
{
    // The same folder under another spelling (a link, a trailing slash) is
    // the same place.
    const QString working = QFileInfo(workingFolder).canonicalFilePath();
    if (working.isEmpty() || working != QFileInfo(menuWorkingFolder()).canonicalFilePath())
        return workingFolder;
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && QFileInfo(music).isDir())
        return music;
    return QDir::homePath();
}

}  // namespace dialog_folder
