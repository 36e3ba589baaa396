#include "text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace textfile
