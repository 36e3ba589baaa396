// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "state/platform.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

// What a fake printer was asked to do, kept after the printer is gone.
struct PrintLog {
    QList<int> fontSizes;
    QStringList lines;
    int documentsEnded = 0;
};

class FakePrinter : public Printer {
public:
    // failAfterLines: the printLine call with this index (0-based) fails.
    FakePrinter(PrintLog &log, int failAfterLines = -1) : m_log(log), m_failAt(failAfterLines) {}

    bool setFontPointSize(int points) override
    {
        m_log.fontSizes.append(points);
        return true;
    }
    bool printLine(const QString &line) override
    {
        if (m_failAt >= 0 && m_log.lines.size() >= m_failAt)
            return false;
        m_log.lines.append(line);
        return true;
    }
    bool endDocument() override
    {
        ++m_log.documentsEnded;
        return true;
    }

private:
    PrintLog &m_log;
    int m_failAt;
};

// A platform whose clock, dialogs and printer the test controls. Dialog
// answers are queued; an empty queue or a nullopt answer is a cancel.
class FakePlatform : public Platform {
public:
    double clock = 43200.0;      // seconds since midnight
    double clockStep = 0.0;      // added after each reading; 0 freezes the clock
    int readings = 0;            // how often the clock was read
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<std::optional<QString>> openAnswers;
    int saveDialogsShown = 0;
    int openDialogsShown = 0;
    int printDialogsShown = 0;
    bool printerAvailable = true;
    int printerFailsAtLine = -1;
    PrintLog printLog;
    struct Failure {
        QString file;
        QString reason;
    };
    QList<Failure> failures;  // every message shown, in order

    double secondsSinceMidnight() override
    {
        ++readings;
        const double reading = clock;
        clock += clockStep;
        return reading;
    }

    std::optional<QString> saveFileName(FileDialogSettings &dialog) override
    {
        ++saveDialogsShown;
        return answer(saveAnswers, dialog);
    }

    std::optional<QString> openFileName(FileDialogSettings &dialog) override
    {
        ++openDialogsShown;
        return answer(openAnswers, dialog);
    }

    std::unique_ptr<Printer> choosePrinter() override
    {
        ++printDialogsShown;
        if (!printerAvailable)
            return nullptr;
        return std::make_unique<FakePrinter>(printLog, printerFailsAtLine);
    }

    void showFailure(const QString &file, const QString &reason) override
    {
        failures.append({file, reason});
    }

private:
    static std::optional<QString> answer(std::deque<std::optional<QString>> &answers,
                                         FileDialogSettings &dialog)
    {
        if (answers.empty())
            return std::nullopt;
        std::optional<QString> path = answers.front();
        answers.pop_front();
        if (path)
            dialog.fileName = *path;
        return path;
    }
};
