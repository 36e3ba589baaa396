// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Whole-file reading and writing of the program's text files. Where a call
// fails and error is given, it receives the reason, for the user to read.
namespace textfile {

// Files larger than this are refused: a melody or report never comes near
// it, and reading one would only exhaust memory.
inline constexpr qint64 kMaxFileSize = qint64(256) * 1024 * 1024;

// The reason given for a folder, device, pipe or socket where a file of the
// program's own is expected.
QString notRegularFile();

// Told the bytes read so far after each chunk; false stops the reading.
using ReadingCheck = std::function<bool(QByteArrayView soFar)>;

// The bytes of a regular file, or nothing when it is missing, cannot be read,
// is not a regular file (a folder, a device, a pipe) or is too large. What is
// opened is what is checked, so a pipe put in the file's place meanwhile is
// refused rather than waited on. A check that stops the reading gives
// nothing too, with error left as it was. With a check, the size the file
// states is not trusted: no room is set aside for it, and the reading stops
// where the check or the size bound says.
std::optional<QByteArray> readWholeFile(const QString &path, QString *error = nullptr,
                                        const ReadingCheck &check = {});

// Whether a file of that name can be created or replaced: its folder takes a
// new file and an existing entry is a writable regular file (or a link to
// one). Leaves the disk as it was.
bool canCreate(const QString &path, QString *error = nullptr);

// Replaces the file with bytes. The new content goes to a temporary file that
// takes the file's place only once complete, so a failed write (full disk,
// no right to write, a file-size limit) leaves the earlier file whole. A
// link is followed: the file it points to is replaced. Anything else than a
// regular file (a folder, a pipe, a device) is refused and left as it is.
bool writeWholeFile(const QString &path, QByteArrayView bytes, QString *error = nullptr);

// Puts a new file holding bytes in the place of whatever entry path names: a
// link, a pipe or a device there is replaced, never written through or
// followed. Fails, leaving the entry as it was, when it is a folder or the
// new file cannot be written completely; error (when given) then says why.
bool replaceEntry(const QString &path, QByteArrayView bytes, QString *error = nullptr);

// A file with no name in folder, open for reading and writing, that is gone
// once closed; -1 with the reason in error when none can be made. Where the
// file system has no such files, a file is made and its name removed at once.
int createScratchFile(const QString &folder, QString *error = nullptr);

// New files that take the places of several entries together, each as
// replaceEntry puts one. Every file is written in full, and to the disk,
// under a temporary name in its entry's folder first, so that a failure on
// the way leaves every entry as it was; commit then renames them into their
// places. Files never committed leave nothing behind.
class EntryReplacements {
public:
    EntryReplacements() = default;
    ~EntryReplacements();
    EntryReplacements(const EntryReplacements &) = delete;
    EntryReplacements &operator=(const EntryReplacements &) = delete;

    // Writes the file that is to take path's place. Fails, adding nothing,
    // when a folder stands under that name or the file cannot be written.
    bool add(const QString &path, QByteArrayView bytes, QString *error);
    // Puts the files in their places in the order added. A rename that fails
    // (someone put a folder there meanwhile) ends it: the files before it
    // stay in place, the rest are removed.
    bool commit(QString *error);

private:
    void discard();

    struct Pending {
        QByteArray temporary;
        QByteArray entry;
    };
    std::vector<Pending> m_pending;
};

// A file being written that takes its target's place only when committed;
// until then the target stays as it was, and a file never committed leaves
// nothing behind. On Linux the file has no name until it is complete, so
// that even a killed process leaves nothing; where the file system cannot
// do that, it has a short name of its own in the target's folder, so a
// target of the longest name the system allows can be replaced too.
class OutputFile {
public:
    // What an existing target that is not a regular file gets. Refused and
    // WrittenDirectly follow a link to the file it points to; a pipe or
    // device found there is refused, or written directly, as it takes a
    // stream. Replaced puts the new file in the place of the entry itself,
    // whatever it is (a link is never followed), and refuses only a folder.
    enum class Others { Refused, WrittenDirectly, Replaced };

    explicit OutputFile(const QString &path);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    bool open(Others others, QString *error);
    // The open descriptor to write to.
    int handle() const { return m_descriptor; }
    // Whether the target is a pipe or device written directly.
    bool writesDirectly() const { return m_direct; }
    // The temporary file's name in the system's encoding; empty when the
    // file has no name or the target is written directly.
    QByteArray temporaryName() const { return m_temporary; }

    bool write(QByteArrayView bytes, QString *error);
    // Puts the complete file in the target's place (or, written directly,
    // completes the stream).
    bool commit(QString *error);

private:
    void discard();
    bool openDirectly(const QByteArray &named, QString *error);
    bool putInPlace(QString *error);

    QString m_path;
    QByteArray m_target;     // the entry replaced: path, with links followed unless Replaced
    QString m_folder;        // the target's
    QByteArray m_temporary;  // empty when unnamed or written directly
    int m_descriptor = -1;
    bool m_unnamed = false;
    bool m_direct = false;
    Others m_others = Others::Refused;
};

}  // namespace textfile
