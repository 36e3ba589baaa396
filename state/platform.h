// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>
#include <optional>

// What the file dialog is preset with, and the name it remembers between uses.
struct FileDialogSettings {
    QString filter = QStringLiteral("Tunovo File (.tnf) | *.tnf");
    QString defaultExt = QStringLiteral("*.tnf");
    QString fileName = QStringLiteral("*.tnf");
};

// A printer chosen in the printer dialog. Each call reports whether it worked.
class Printer {
public:
    virtual ~Printer() = default;
    virtual bool setFontPointSize(int points) = 0;
    virtual bool printLine(const QString &line) = 0;
    // Ends the document and sends it to the printer.
    virtual bool endDocument() = 0;
};

// Everything the commands need from the world outside the program. The
// program uses the Qt implementation in ui/; tests use fakes.
class Platform {
public:
    virtual ~Platform() = default;

    // Time of day: seconds since midnight, with their fraction.
    virtual double secondsSinceMidnight() = 0;

    // Shows the file dialog. Returns the chosen path with its folder, or
    // nothing when the user cancelled. On success the dialog remembers the
    // chosen name in dialog.fileName.
    virtual std::optional<QString> saveFileName(FileDialogSettings &dialog) = 0;
    virtual std::optional<QString> openFileName(FileDialogSettings &dialog) = 0;

    // Shows the printer dialog. Returns the printer, or nothing on a cancel
    // or when no printer can be used.
    virtual std::unique_ptr<Printer> choosePrinter() = 0;

    // Tells the user, without waiting for an answer, that a command failed
    // on file (the file it wrote, read or printed) for reason.
    virtual void showFailure(const QString &file, const QString &reason) = 0;
};
