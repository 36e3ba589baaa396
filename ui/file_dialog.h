// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QFileIconProvider>

// Icons and type names from a file's name and kind alone. Qt's own provider
// reads a file's first bytes to tell its type, and such a read never ends
// on a FIFO or on a file such as /proc/kmsg: the dialog froze. The icons
// of a file and a folder come from the icon theme, or else from the style.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
};

// The Open and Save As dialog. A name with a wildcard ("*.txt", "m?.tnf")
// names no file: it becomes the dialog's filter, so that the list shows what
// it matches, and the dialog stays open.
class FileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit FileDialog(QWidget *parent = nullptr);

public slots:
    void accept() override;

private:
    NameOnlyIconProvider m_icons;
    QStringList m_presetFilters;
};
