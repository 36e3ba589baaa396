#include "export/output_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <sys/stat.h>

bool isSameFile(const QString &first, const QString &second)
{
    struct stat a {};
    struct stat b {};
    return ::stat(QFile::encodeName(first).constData(), &a) == 0
        && ::stat(QFile::encodeName(second).constData(), &b) == 0
        && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

PendingOutput::PendingOutput(const QString &target)
    : m_target(QFileInfo(target).absoluteFilePath())
{
    // An output reached through a link replaces the file it points to, not the link.
    const QString linked = QFileInfo(m_target).canonicalFilePath();
    if (!linked.isEmpty())
        m_target = linked;
    const QFileInfo info(m_target);
    m_file.setFileTemplate(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                           + QStringLiteral(".XXXXXX"));
}

bool PendingOutput::create(QString *error)
{
    if (!m_file.open()) {
        *error = QStringLiteral("%1: cannot write in this folder: %2")
                     .arg(QDir::toNativeSeparators(m_target), m_file.errorString());
        return false;
    }
    // A temporary file is private to its owner; the output keeps the rights
    // of the file it replaces, or those of an ordinary new file.
    const QFileInfo earlier(m_target);
    m_file.setPermissions(earlier.exists() ? earlier.permissions()
                                           : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                 | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

bool PendingOutput::write(QByteArrayView bytes, QString *error)
{
    // flush() reports a write that the buffer had accepted.
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size() || !m_file.flush()) {
        *error = QStringLiteral("%1: cannot write: %2")
                     .arg(QDir::toNativeSeparators(m_target), m_file.errorString());
        return false;
    }
    return true;
}

bool PendingOutput::commit(QString *error)
{
    m_file.close();
    const QByteArray from = QFile::encodeName(m_file.fileName());
    const QByteArray to = QFile::encodeName(m_target);
    // rename() replaces the target in one step; QFile::rename would refuse
    // an existing file.
    if (std::rename(from.constData(), to.constData()) != 0) {
        *error = QStringLiteral("%1: cannot replace the file").arg(QDir::toNativeSeparators(m_target));
        return false;
    }
    m_file.setAutoRemove(false);
    return true;
}
