// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/text_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textfile {

namespace {

bool failed(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

bool failedWith(QString *error, int code)
{
    return failed(error, QString::fromLocal8Bit(std::strerror(code)));
}

QString tooLarge()
{
    return QCoreApplication::translate("textfile", "File too large");
}

// The file a name stands for, links followed as far as they lead: a link to
// a missing file names the file to create.
QString followLinks(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

// A new file in folder under a short name of its own, whatever the length of
// the name it is to replace; -1 with errno set when none can be made.
int createTemporary(const QString &folder, QByteArray *name)
{
    QByteArray pattern = QFile::encodeName(folder) + "/.tnv-XXXXXX";
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor >= 0)
        *name = pattern;
    return descriptor;
}

// A file in folder that has no name until it is linked in: a process killed
// before then leaves nothing. Linking it in goes through /proc; -1 where
// that or the file system's support is missing.
int createUnnamed(const QByteArray &folder)
{
    if (::access("/proc/self/fd", X_OK) != 0)
        return -1;
    return ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

bool linkUnnamed(int descriptor, const QByteArray &name)
{
    const QByteArray handle = "/proc/self/fd/" + QByteArray::number(descriptor);
    return ::linkat(AT_FDCWD, handle.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
}

// Links the unnamed file in under a fresh name of the temporary files' form
// in folder; the name, or empty with errno set.
QByteArray linkUnderTemporaryName(int descriptor, const QByteArray &folder)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name =
            folder + "/.tnv-" + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        if (linkUnnamed(descriptor, name))
            return name;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int descriptor, QByteArrayView bytes, QString *error)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return failedWith(error, written < 0 ? errno : ENOSPC);
        data += written;
        left -= written;
    }
    return true;
}

// A new file in folder holding bytes, with the rights a new file gets; synced
// to the disk when asked. Leaves nothing behind when it fails.
bool writeTemporary(const QString &folder, QByteArrayView bytes, bool synced, QByteArray *temporary,
                    QString *error)
{
    const int descriptor = createTemporary(folder, temporary);
    if (descriptor < 0)
        return failedWith(error, errno);
    // A temporary file is private to its owner; the entry gets the rights a
    // newly created file would have.
    const bool written = writeAll(descriptor, bytes, error)
        && (::fchmod(descriptor, newFileMode()) == 0 || failedWith(error, errno))
        && (!synced || ::fsync(descriptor) == 0 || failedWith(error, errno));
    const bool closed = ::close(descriptor) == 0 || failedWith(error, errno);
    if (!written || !closed) {
        ::unlink(temporary->constData());
        return false;
    }
    return true;
}

bool isRegularOrMissing(const QByteArray &name)
{
    struct stat entry {};
    return ::stat(name.constData(), &entry) != 0 ? errno == ENOENT : S_ISREG(entry.st_mode);
}

}  // namespace

QString notRegularFile()
{
    return QCoreApplication::translate("textfile", "not a regular file");
}

std::optional<QByteArray> readWholeFile(const QString &path, QString *error, const ReadingCheck &check)
{
    // Opening a pipe without O_NONBLOCK would wait for a writer; what was
    // opened is then checked, not the name, which may have changed since.
    const int descriptor = ::open(QFile::encodeName(path).constData(),
                                  O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        failedWith(error, errno);
        return std::nullopt;
    }
    const auto closeOnReturn = qScopeGuard([descriptor] { ::close(descriptor); });
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0) {
        failedWith(error, errno);
        return std::nullopt;
    }
    if (!S_ISREG(opened.st_mode)) {
        failed(error, notRegularFile());
        return std::nullopt;
    }
    if (!check && opened.st_size > kMaxFileSize) {
        failed(error, tooLarge());
        return std::nullopt;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);

    // Read in chunks rather than trusting the size: files under /proc report
    // 0, and a file may grow while we read it.
    constexpr qint64 kChunk = 1024 * 1024;
    QByteArray bytes;
    if (!check)
        bytes.reserve(qsizetype(opened.st_size + kChunk));
    for (;;) {
        const qsizetype done = bytes.size();
        bytes.resize(done + kChunk);
        const ssize_t got = ::read(descriptor, bytes.data() + done, size_t(kChunk));
        if (got < 0 && errno == EINTR) {
            bytes.resize(done);
            continue;
        }
        if (got < 0) {
            failedWith(error, errno);
            return std::nullopt;
        }
        bytes.resize(done + got);
        if (got == 0)
            break;
        if (check && !check(bytes))
            return std::nullopt;
        if (bytes.size() > kMaxFileSize) {
            failed(error, tooLarge());
            return std::nullopt;
        }
    }
    return bytes;
}

bool canCreate(const QString &path, QString *error)
{
    OutputFile probe(path);
    return probe.open(OutputFile::Others::Refused, error);  // and removed again
}

bool writeWholeFile(const QString &path, QByteArrayView bytes, QString *error)
{
    OutputFile file(path);
    return file.open(OutputFile::Others::Refused, error) && file.write(bytes, error)
        && file.commit(error);
}

bool replaceEntry(const QString &path, QByteArrayView bytes, QString *error)
{
    const QFileInfo entry(path);
    QByteArray temporary;
    if (!writeTemporary(entry.absolutePath(), bytes, false, &temporary, error))
        return false;
    // rename(2) replaces the entry itself, never what a link points to.
    if (::rename(temporary.constData(), QFile::encodeName(entry.absoluteFilePath()).constData()) != 0) {
        failedWith(error, errno);
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

int createScratchFile(const QString &folder, QString *error)
{
    const QByteArray name = QFile::encodeName(folder);
    // O_EXCL: this file is never to be linked in.
    int descriptor = ::open(name.constData(), O_TMPFILE | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor >= 0)
        return descriptor;
    QByteArray temporary;
    descriptor = createTemporary(folder, &temporary);
    if (descriptor < 0) {
        failedWith(error, errno);
        return -1;
    }
    ::unlink(temporary.constData());
    return descriptor;
}

EntryReplacements::~EntryReplacements()
{
    discard();
}

void EntryReplacements::discard()
{
    for (const Pending &file : m_pending)
        ::unlink(file.temporary.constData());
    m_pending.clear();
}

bool EntryReplacements::add(const QString &path, QByteArrayView bytes, QString *error)
{
    const QFileInfo entry(path);
    Pending file{{}, QFile::encodeName(entry.absoluteFilePath())};
    // Found now rather than at the rename, when other files may be in place.
    struct stat existing {};
    if (::lstat(file.entry.constData(), &existing) == 0 && S_ISDIR(existing.st_mode))
        return failedWith(error, EISDIR);
    if (!writeTemporary(entry.absolutePath(), bytes, true, &file.temporary, error))
        return false;
    m_pending.push_back(std::move(file));
    return true;
}

bool EntryReplacements::commit(QString *error)
{
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        if (::rename(m_pending[i].temporary.constData(), m_pending[i].entry.constData()) != 0) {
            failedWith(error, errno);
            m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(i));
            discard();
            return false;
        }
    }
    m_pending.clear();
    return true;
}

OutputFile::OutputFile(const QString &path) : m_path(path) {}

OutputFile::~OutputFile()
{
    discard();
}

void OutputFile::discard()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
    m_unnamed = false;
    m_direct = false;
}

// A pipe or device takes the stream as it comes; there is no file to keep
// whole, and putting one in its place would destroy it.
bool OutputFile::openDirectly(const QByteArray &named, QString *error)
{
    m_descriptor = ::open(named.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (m_descriptor < 0)
        return failedWith(error, errno);
    struct stat opened {};
    if (::fstat(m_descriptor, &opened) == 0 && !S_ISREG(opened.st_mode)) {
        m_direct = true;
        return true;
    }
    // A regular file took the name meanwhile: it is replaced as usual.
    discard();
    return open(m_others, error);
}

bool OutputFile::open(Others others, QString *error)
{
    discard();
    m_others = others;
    const bool entryItself = others == Others::Replaced;
    // Otherwise the kernel follows the links here, magic ones under /proc
    // included.
    const QByteArray named = QFile::encodeName(m_path);
    struct stat existing {};
    const int found = entryItself ? ::lstat(named.constData(), &existing) : ::stat(named.constData(), &existing);
    const bool exists = found == 0;
    if (!exists && errno != ENOENT)
        return failedWith(error, errno);
    if (exists && S_ISDIR(existing.st_mode))
        return failedWith(error, EISDIR);
    const bool regular = exists && S_ISREG(existing.st_mode);
    if (exists && !regular && others == Others::Refused)
        return failed(error, notRegularFile());
    if (exists && !regular && others == Others::WrittenDirectly)
        return openDirectly(named, error);
    QString target = QFileInfo(m_path).absoluteFilePath();
    if (!entryItself) {
        const QString canonical = exists ? QFileInfo(m_path).canonicalFilePath() : QString();
        target = canonical.isEmpty() ? followLinks(m_path) : canonical;
    }
    m_target = QFile::encodeName(target);
    if (regular && ::access(m_target.constData(), W_OK) != 0)
        return failedWith(error, errno);

    m_folder = QFileInfo(target).absolutePath();
    m_descriptor = createUnnamed(QFile::encodeName(m_folder));
    m_unnamed = m_descriptor >= 0;
    if (!m_unnamed)
        m_descriptor = createTemporary(m_folder, &m_temporary);
    if (m_descriptor < 0)
        return failedWith(error, errno);
    // The replacement keeps the rights of the file it replaces; a new file
    // gets what the umask allows.
    if (::fchmod(m_descriptor, regular ? existing.st_mode & 07777 : newFileMode()) != 0) {
        const int code = errno;
        discard();
        return failedWith(error, code);
    }
    return true;
}

bool OutputFile::write(QByteArrayView bytes, QString *error)
{
    return writeAll(m_descriptor, bytes, error);
}

// rename(2) replaces the entry at the target, never what a link there points
// to. linkat(2) cannot replace: an unnamed file takes the target's name at
// once only when there is none; otherwise it gets a temporary name first.
bool OutputFile::putInPlace(QString *error)
{
    if (m_unnamed && linkUnnamed(m_descriptor, m_target))
        return true;
    if (m_unnamed && errno != EEXIST)
        return failedWith(error, errno);
    if (m_unnamed) {
        m_temporary = linkUnderTemporaryName(m_descriptor, QFile::encodeName(m_folder));
        if (m_temporary.isEmpty())
            return failedWith(error, errno);
    }
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        return failedWith(error, errno);
    m_temporary.clear();
    return true;
}

bool OutputFile::commit(QString *error)
{
    if (m_descriptor < 0)
        return failed(error, QCoreApplication::translate("textfile", "not open"));
    if (m_direct) {
        const bool closed = ::close(m_descriptor) == 0 || failedWith(error, errno);
        m_descriptor = -1;
        discard();
        return closed;
    }
    // A full disk may show only when the data reaches it. An unnamed file
    // stays open until it is linked in.
    const bool synced = ::fsync(m_descriptor) == 0 || failedWith(error, errno);
    const bool closed = m_unnamed || ::close(m_descriptor) == 0 || (synced && failedWith(error, errno));
    if (!m_unnamed)
        m_descriptor = -1;
    // The check at open may be stale: a pipe or device put in the file's
    // place since then is not replaced.
    const bool placed = synced && closed
        && (m_others != Others::Refused || isRegularOrMissing(m_target) || failed(error, notRegularFile()))
        && putInPlace(error);
    discard();
    return placed;
}

}  // namespace textfile
