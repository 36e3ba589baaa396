// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/console/melody_output.h"

#include "core/standard_streams.h"
#include "record/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace melodyoutput {

namespace {

int digitsOf(int number)
{
    return number < 10 ? 1 : 1 + digitsOf(number / 10);
}

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Why a file could not be put in place: what stands under its name, or else
// the folder, is what the user has to look at.
QString cannotWrite(const QString &path, const QString &reason)
{
    struct stat entry {};
    const bool exists = ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
    return QStringLiteral("%1: %2: %3")
        .arg(shownPath(path), exists ? QStringLiteral("cannot replace") : QStringLiteral("cannot write in this folder"),
             reason);
}

}  // namespace

QString fileName(int number, int count)
{
    const int width = std::max(3, digitsOf(count));
    return QStringLiteral("melody-%1.tnf").arg(number, width, 10, QLatin1Char('0'));
}

QString writeFiles(const QString &folder, const std::vector<QByteArray> &melodies,
                   const std::function<bool()> &stopRequested)
{
    const QFileInfo place(folder);
    bool made = false;
    if (!place.exists() && !place.isSymLink()) {
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0)
            return QStringLiteral("%1: cannot make the folder: %2")
                .arg(shownPath(folder), QString::fromLocal8Bit(std::strerror(errno)));
        made = true;
    } else if (!place.isDir()) {
        return QStringLiteral("%1: not a folder").arg(shownPath(folder));
    }

    QString error;
    {
        textfile::EntryReplacements files;
        const QDir dir(folder);
        const int count = int(melodies.size());
        for (int i = 0; i < count && error.isEmpty(); ++i) {
            const QString path = dir.filePath(fileName(i + 1, count));
            QString reason;
            if (stopRequested())
                error = QStringLiteral("interrupted");
            else if (!files.add(path, melodies[std::size_t(i)], &reason))
                error = cannotWrite(path, reason);
        }
        QString reason;
        if (error.isEmpty() && !files.commit(&reason))
            error = QStringLiteral("%1: cannot write: %2").arg(shownPath(folder), reason);
    }
    // A folder made for nothing goes again.
    if (!error.isEmpty() && made)
        ::rmdir(QFile::encodeName(folder).constData());
    return error;
}

QString writeToStandardOutput(const QByteArray &melody)
{
    if (standardStreamClosed(STDOUT_FILENO))
        return QStringLiteral("standard output is closed");
    QFile output;
    if (output.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered)
        && output.write(melody) == melody.size())
        return {};
    return QStringLiteral("standard output: %1").arg(output.errorString());
}

}  // namespace melodyoutput
