#include "text_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace textfile {

namespace {

bool failed(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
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
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        failed(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return failed(error, file.errorString());
    return true;
}

}  // namespace textfile
