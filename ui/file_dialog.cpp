// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/file_dialog.h"

#include <QFileInfo>
#include <QMimeDatabase>

QIcon NameOnlyIconProvider::icon(const QFileInfo &info) const
{
    if (info.isRoot())
        return icon(Drive);
    if (info.isDir())
        return icon(Folder);
    return icon(File);
}

QString NameOnlyIconProvider::type(const QFileInfo &info) const
{
    if (info.isRoot())
        return QStringLiteral("Drive");
    if (info.isDir())
        return QStringLiteral("Folder");
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("Broken link");
    if (!info.isFile())
        return QStringLiteral("Special file");
    // By the name's extension only: the database matches globs, it opens nothing.
    const QList<QMimeType> byName = QMimeDatabase().mimeTypesForFileName(info.fileName());
    if (!byName.isEmpty() && !byName.constFirst().comment().isEmpty())
        return byName.constFirst().comment();
    return QStringLiteral("File");
}

FileDialog::FileDialog(QWidget *parent) : QFileDialog(parent)
{
    // Qt's own dialog on every desktop, so that the two rules above hold
    // wherever the program runs.
    setOption(QFileDialog::DontUseNativeDialog);
    setIconProvider(&m_icons);
}

namespace {

// Whether a typed name is a pattern rather than the name of a file. Only
// "*" and "?" make one: brackets are common in names ("song [live].tnf"),
// and Save As must be able to create such a file.
bool isPattern(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const bool wild = name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
    // A file that really has such a name is opened or replaced as any other.
    return wild && !QFileInfo::exists(path);
}

}  // namespace

void FileDialog::accept()
{
    // The name as typed: a pattern without a dot ("*") must not become
    // "*.tnf" through the default suffix.
    const QString suffix = defaultSuffix();
    setDefaultSuffix(QString());
    const QStringList chosen = selectedFiles();
    setDefaultSuffix(suffix);
    if (chosen.isEmpty() || !isPattern(chosen.constFirst())) {
        QFileDialog::accept();
        return;
    }
    const QFileInfo typed(chosen.constFirst());
    if (m_presetFilters.isEmpty())
        m_presetFilters = nameFilters();
    // A pattern with a folder ("notes/*.txt") also goes to that folder.
    if (typed.absolutePath() != directory().absolutePath() && typed.dir().exists())
        setDirectory(typed.absolutePath());
    setNameFilters(m_presetFilters + QStringList{typed.fileName()});
    selectNameFilter(typed.fileName());
}
