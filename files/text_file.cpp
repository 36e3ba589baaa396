#include "text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cstdio>

#include <sys/stat.h>

namespace textfile {

std::optional<QByteArray> readWholeFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() > kMaxFileSize)
        return std::nullopt;

    // Read in chunks rather than trusting the size: files under /proc report
    // 0, and a file may grow while we read it.
    constexpr qint64 kChunk = 1024 * 1024;
    QByteArray bytes;
    bytes.reserve(file.size() + kChunk);
    for (;;) {
        const qsizetype done = bytes.size();
        bytes.resize(done + kChunk);
        const qint64 got = file.read(bytes.data() + done, kChunk);
        if (got < 0)
            return std::nullopt;
        bytes.resize(done + got);
        if (got == 0)
            break;
        if (bytes.size() > kMaxFileSize)
            return std::nullopt;
    }
    return bytes;
}

bool canCreate(const QString &path)
{
    QSaveFile probe(path);
    const bool opened = probe.open(QIODevice::WriteOnly);
    probe.cancelWriting();
    return opened;
}

bool writeWholeFile(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Writes under Qt's buffer size fail only when the buffer is flushed, and
    // commit() would not notice: it would put an empty file in the old one's
    // place.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool replaceEntry(const QString &path, QByteArrayView bytes)
{
    const QFileInfo entry(path);
    QTemporaryFile file(entry.absolutePath() + QLatin1Char('/') + entry.fileName()
                        + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        return false;  // the temporary file removes itself
    // A temporary file is private to its owner; the entry gets the rights a
    // newly created file would have.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(file.handle(), 0666 & ~mask) != 0)
        return false;
    file.close();
    // rename(2) replaces the entry itself; Qt's renames refuse an existing
    // name or, like QSaveFile, follow a link to its target.
    if (::rename(QFile::encodeName(file.fileName()).constData(),
                 QFile::encodeName(entry.absoluteFilePath()).constData())
        != 0)
        return false;
    file.setAutoRemove(false);
    return true;
}

}  // namespace textfile
