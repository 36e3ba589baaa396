// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "state/platform.h"

class QPrinter;
class QWidget;

// Prints on a configured QPrinter (a real printer or a PDF file).
std::unique_ptr<Printer> makeQtPrinter(std::unique_ptr<QPrinter> printer);

// The platform layer on Qt: the system clock, QFileDialog, QPrintDialog,
// QPrinter and QMessageBox.
class QtPlatform : public Platform {
public:
    // Dialogs are shown over parent, which may be null. Until a file has
    // been chosen the file dialogs start in firstFolder; without one, where
    // Qt's dialog starts (the working folder, then the last one shown).
    explicit QtPlatform(QWidget *parent = nullptr, const QString &firstFolder = QString());

    void setParentWidget(QWidget *parent) { m_parent = parent; }

    double secondsSinceMidnight() override;
    std::optional<QString> saveFileName(FileDialogSettings &dialog) override;
    std::optional<QString> openFileName(FileDialogSettings &dialog) override;
    std::unique_ptr<Printer> choosePrinter() override;
    // A message box that nothing waits on; it deletes itself when closed.
    void showFailure(const QString &file, const QString &reason) override;

private:
    QWidget *m_parent;
    QString m_firstFolder;
};
