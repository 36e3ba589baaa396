// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/job/folder_batch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <map>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace {

using FileIdentity = std::pair<dev_t, ino_t>;

QString cleanPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The file behind a melody's name (a link followed), or of the entry that an
// output replaces in its folder (a link there is replaced, not followed).
std::optional<FileIdentity> identityOf(const QString &path, bool followLinks)
{
    struct stat entry {};
    const QByteArray name = QFile::encodeName(path);
    if ((followLinks ? ::stat(name.constData(), &entry) : ::lstat(name.constData(), &entry)) != 0)
        return std::nullopt;
    return FileIdentity{entry.st_dev, entry.st_ino};
}

}  // namespace

QString folderBatchConflict(const std::vector<ExportRequest> &requests)
{
    QHash<QString, const ExportRequest *> melodyAt;
    std::map<FileIdentity, const ExportRequest *> melodyFile;
    for (const ExportRequest &request : requests) {
        melodyAt.insert(cleanPath(request.melodyPath), &request);
        if (const std::optional<FileIdentity> identity = identityOf(request.melodyPath, true))
            melodyFile.emplace(*identity, &request);
    }
    QHash<QString, const ExportRequest *> outputAt;
    for (const ExportRequest &request : requests) {
        const QString output = cleanPath(request.outputPath);
        if (const ExportRequest *earlier = outputAt.value(output)) {
            return QStringLiteral("\"%1\" and \"%2\" would both be exported as \"%3\"")
                .arg(earlier->melodyPath, request.melodyPath, request.outputPath);
        }
        outputAt.insert(output, &request);
        const ExportRequest *replaced = melodyAt.value(output);
        if (const std::optional<FileIdentity> identity = identityOf(request.outputPath, false);
            !replaced && identity && melodyFile.count(*identity) != 0)
            replaced = melodyFile.at(*identity);
        if (replaced) {
            return QStringLiteral("\"%1\" would be exported as \"%2\", replacing the melody file \"%3\"")
                .arg(request.melodyPath, request.outputPath, replaced->melodyPath);
        }
    }
    return {};
}
