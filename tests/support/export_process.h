#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the tunovo-export program that the build made.
namespace exportprocess {

struct Run {
    int exitCode = -1;  // -1 when it crashed or did not end in time
    QString out;
    QString err;
};

inline Run run(const QStringList &arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.start(QStringLiteral(TUNOVO_EXPORT_PROGRAM), arguments);
    Run result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

}  // namespace exportprocess
