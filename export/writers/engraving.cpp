// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/writers/engraving.h"

#include "export/writers/interruption.h"
#include "record/text_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>

#include <pthread.h>
#include <sys/types.h>

namespace engraving {

namespace {

const QString kMissing = QStringLiteral(
    "lilypond is not installed: PDF, SVG and PNG are engraved by LilyPond, in the Debian package "
    "\"lilypond\" (sudo apt install lilypond); -f ly writes its source without it");

// Short enough that Ctrl+C stops lilypond well within the interruption's
// grace; long enough not to wake the export needlessly.
constexpr int kPollMilliseconds = 20;

// lilypond's option for a picture is its extension: --pdf, --svg, --png.
const char *extensionOf(Picture picture)
{
    switch (picture) {
    case Picture::Svg:
        return "svg";
    case Picture::Png:
        return "png";
    case Picture::Pdf:
        break;
    }
    return "pdf";
}

// Runs the program to its end. Ctrl+C or the timeout kills it. The export's own signals are blocked in
// every thread; lilypond gets them back, so that a terminal's Ctrl+C
// reaches it too.
bool runToEnd(QProcess &process, const QString &program, const QStringList &arguments, QString *error)
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setChildProcessModifier([] {
        sigset_t restored;
        sigemptyset(&restored);
        sigaddset(&restored, SIGINT);
        sigaddset(&restored, SIGTERM);
        ::pthread_sigmask(SIG_UNBLOCK, &restored, nullptr);
    });
    process.start();
    if (!process.waitForStarted()) {
        *error = QStringLiteral("cannot start lilypond: %1").arg(process.errorString());
        return false;
    }
    // Should the export be ended before this loop sees the interruption (a
    // busy machine), lilypond and its folder go with it.
    const pid_t child = pid_t(process.processId());
    const QString folder = process.workingDirectory();
    const InterruptionCleanup cleanup([child, folder] {
        ::kill(child, SIGKILL);
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    });
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(kPollMilliseconds)) {
        const bool late = clock.elapsed() > qint64(kTimeoutSeconds) * 1000;
        if (interrupted() || late || process.state() == QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            *error = interrupted() ? QStringLiteral("interrupted")
                : late ? QStringLiteral("lilypond took longer than %1 minutes and was stopped").arg(kTimeoutSeconds / 60)
                       : QStringLiteral("lilypond ended unexpectedly");
            return false;
        }
    }
    return true;
}

// The installed LilyPond's version checked: the source is written for 2.24.
bool checkVersion(const QString &program, QString *error)
{
    QProcess process;
    if (!runToEnd(process, program, {QStringLiteral("--version")}, error))
        return false;
    const QString text = QString::fromLocal8Bit(process.readAllStandardOutput());
    const std::optional<std::pair<int, int>> version = versionOf(text);
    const QString needed = QStringLiteral("PDF, SVG and PNG need LilyPond %1.%2 or later (Debian package "
                                          "\"lilypond\")").arg(kLeastMajor).arg(kLeastMinor);
    if (!version) {
        *error = QStringLiteral("%1 states no version that can be read; %2").arg(program, needed);
        return false;
    }
    if (*version < std::pair(kLeastMajor, kLeastMinor)) {
        *error = QStringLiteral("%1 is LilyPond %2.%3, too old: %4")
                     .arg(program)
                     .arg(version->first)
                     .arg(version->second)
                     .arg(needed);
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::pair<int, int>> versionOf(const QString &versionText)
{
    static const QRegularExpression form(QStringLiteral("GNU LilyPond (\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch match = form.match(versionText);
    if (!match.hasMatch())
        return std::nullopt;
    return std::pair(match.captured(1).toInt(), match.captured(2).toInt());
}

std::optional<QByteArray> engrave(const QByteArray &source, Picture picture, bool verbose, QString *error)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("lilypond"));
    if (program.isEmpty()) {
        *error = kMissing;
        return std::nullopt;
    }
    if (!checkVersion(program, error))
        return std::nullopt;

    // The source and whatever lilypond makes stay in a folder of the
    // export's own, under fixed names: no name from the user reaches the
    // command line.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tunovo-engraving-XXXXXX"));
    if (!folder.isValid()) {
        *error = QStringLiteral("cannot make a temporary folder: %1").arg(folder.errorString());
        return std::nullopt;
    }
    const QString sourcePath = folder.filePath(QStringLiteral("score.ly"));
    if (!textfile::writeWholeFile(sourcePath, source, error))
        return std::nullopt;
    QProcess process;
    process.setWorkingDirectory(folder.path());
    // LilyPond's messages only when asked for.
    process.setStandardOutputFile(QProcess::nullDevice());
    if (verbose)
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        process.setStandardErrorFile(QProcess::nullDevice());
    // LilyPond 2.24 has no safe mode any more (-dsafe is refused): the
    // source is safe because the writer puts every text in it as a quoted
    // string, never as code.
    const QString extension = QLatin1String(extensionOf(picture));
    const QStringList arguments{QStringLiteral("--") + extension, QStringLiteral("-o"), QStringLiteral("score"),
                                QStringLiteral("score.ly")};
    if (!runToEnd(process, program, arguments, error))
        return std::nullopt;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = verbose ? QStringLiteral("lilypond could not engrave the score")
                         : QStringLiteral("lilypond could not engrave the score; --verbose shows its messages");
        return std::nullopt;
    }
    const QString result = folder.filePath(QStringLiteral("score.") + extension);
    QString reason;
    std::optional<QByteArray> bytes = textfile::readWholeFile(result, &reason);
    if (!bytes)
        *error = QStringLiteral("lilypond wrote no %1: %2").arg(extension, reason);
    return bytes;
}

}  // namespace engraving
