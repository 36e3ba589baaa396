// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Whole-file reading and writing of the program's text files. Where a call
// fails and error is given, it receives the reason, for the user to read.
namespace textfile {

// Files larger than this are refused: a melody or report never comes near
// it, and reading one would only exhaust memory.
inline constexpr qint64 kMaxFileSize = qint64(256) * 1024 * 1024;

// The bytes of a regular file, or nothing when it is missing, cannot be read,
// is not a regular file (a folder, a device, a pipe) or is too large.
std::optional<QByteArray> readWholeFile(const QString &path, QString *error = nullptr);

// Whether a file of that name can be created or replaced: its folder takes a
// new file and an existing file is writable. Leaves the disk as it was.
bool canCreate(const QString &path, QString *error = nullptr);

// Replaces the file with bytes. The new content goes to a temporary file that
// takes the file's place only once complete, so a failed write (full disk,
// no right to write, a file-size limit) leaves the earlier file whole. A
// link is followed: the file it points to is replaced. On failure, error (when
// given) receives the reason.
bool writeWholeFile(const QString &path, QByteArrayView bytes, QString *error = nullptr);

// Puts a new file holding bytes in the place of whatever entry path names: a
// link, a pipe or a device there is replaced, never written through or
// followed. Fails, leaving the entry as it was, when it is a folder or the
// new file cannot be written completely; error (when given) then says why.
bool replaceEntry(const QString &path, QByteArrayView bytes, QString *error = nullptr);

}  // namespace textfile
