// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/text_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace textfile {

namespace {

bool failed(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// Writes under Qt's buffer size fail only when the buffer is flushed, and a
// commit or rename afterwards would not notice.
bool writeAll(QFileDevice &file, QByteArrayView bytes, QString *error)
{
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        return failed(error, file.errorString());
    return true;
}

}  // namespace

std::optional<QByteArray> readWholeFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        failed(error, QCoreApplication::translate("textfile", "Not a regular file"));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failed(error, file.errorString());
        return std::nullopt;
    }
    if (file.size() > kMaxFileSize) {
        failed(error, QCoreApplication::translate("textfile", "File too large"));
        return std::nullopt;
    }

    // Read in chunks rather than trusting the size: files under /proc report
    // 0, and a file may grow while we read it.
    constexpr qint64 kChunk = 1024 * 1024;
    QByteArray bytes;
    bytes.reserve(file.size() + kChunk);
    for (;;) {
        const qsizetype done = bytes.size();
        bytes.resize(done + kChunk);
        const qint64 got = file.read(bytes.data() + done, kChunk);
        if (got < 0) {
            failed(error, file.errorString());
            return std::nullopt;
        }
        bytes.resize(done + got);
        if (got == 0)
            break;
        if (bytes.size() > kMaxFileSize) {
            failed(error, QCoreApplication::translate("textfile", "File too large"));
            return std::nullopt;
        }
    }
    return bytes;
}

bool canCreate(const QString &path, QString *error)
{
    QSaveFile probe(path);
    const bool opened = probe.open(QIODevice::WriteOnly);
    if (!opened)
        failed(error, probe.errorString());
    probe.cancelWriting();
    return opened;
}

bool writeWholeFile(const QString &path, QByteArrayView bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(error, file.errorString());
    // commit() would otherwise put an incomplete file in the old one's place.
    if (!writeAll(file, bytes, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return failed(error, file.errorString());
    return true;
}

bool replaceEntry(const QString &path, QByteArrayView bytes, QString *error)
{
    const QFileInfo entry(path);
    QTemporaryFile file(entry.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return failed(error, file.errorString());
    if (!writeAll(file, bytes, error))
        return false;  // the temporary file removes itself
    // A temporary file is private to its owner; the entry gets the rights a
    // newly created file would have.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(file.handle(), 0666 & ~mask) != 0)
        return failed(error, QString::fromLocal8Bit(std::strerror(errno)));
    file.close();
    // rename(2) replaces the entry itself; Qt's renames refuse an existing
    // name or, like QSaveFile, follow a link to its target.
    if (::rename(QFile::encodeName(file.fileName()).constData(),
                 QFile::encodeName(entry.absoluteFilePath()).constData())
        != 0)
        return failed(error, QString::fromLocal8Bit(std::strerror(errno)));
    file.setAutoRemove(false);
    return true;
}

}  // namespace textfile
