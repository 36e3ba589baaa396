// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+C and termination end tunovo-export at once, at any stage, and leave
// nothing behind. The time is measured exactly in bench_export.
#include "export/writers/interruption.h"
#include "support/export_cases.h"
#include "testsupport/open_files.h"
#include "testsupport/big_sound_font.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

using namespace exportcases;

namespace {

// The program ends within half a second; the bound leaves room for a
// loaded machine and the sanitizers.
constexpr qint64 kBoundMs = 1500;

QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// Whether the program has started watching for the signals: before that,
// while it is still being loaded, they end it as they end any program.
bool watchesSignals(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigBlk:")) {
            const quint64 blocked = line.mid(7).trimmed().toULongLong(nullptr, 16);
            const quint64 watched = (quint64(1) << (SIGINT - 1)) | (quint64(1) << (SIGTERM - 1));
            return (blocked & watched) == watched;
        }
    }
    return false;
}

// Whether the process is still there and not only waiting to be reaped.
bool isRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    const qsizetype nameEnd = fields.lastIndexOf(')');
    return nameEnd >= 0 && fields.mid(nameEnd + 2, 1) != "Z";
}

// The longest melody allowed, with a long tail of empty listing lines.
QByteArray bigMelody()
{
    QStringList lines(100000, QStringLiteral("C\t1"));
    lines += QStringList(800000, QString());
    return melodyFile("4/4", "Major", "C", lines);
}

// Whether the process holds open a file with audio in it in one of the
// folders: a file named there, or one without a name made there.
bool writesInto(qint64 pid, const QStringList &folders)
{
    const QString handles = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString &handle : QDir(handles).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray link = QFile::encodeName(handles + u'/' + handle);
        char target[4096];
        const ssize_t length = ::readlink(link.constData(), target, sizeof target);
        struct stat file {};
        if (length <= 0 || ::stat(link.constData(), &file) != 0 || file.st_size == 0)
            continue;
        for (const QString &folder : folders) {
            if (QFile::decodeName(QByteArray(target, length)).startsWith(folder + u'/'))
                return true;
        }
    }
    return false;
}

}  // namespace

class TestExportInterruption : public QObject {
    Q_OBJECT

private slots:
    void signalEndsTheExportAtOnce_data();
    void signalEndsTheExportAtOnce();
    void killDuringRenderingLeavesNothing_data();
    void killDuringRenderingLeavesNothing();
    void anInterruptionBeforeTheFinishingStepSkipsIt();
};

void TestExportInterruption::signalEndsTheExportAtOnce_data()
{
    QTest::addColumn<QString>("stage");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("output");
    QTest::newRow("SIGINT while a big melody is read, MusicXML") << "melody" << SIGINT << "out.musicxml";
    QTest::newRow("SIGTERM while a big melody is read, MIDI") << "melody" << SIGTERM << "out.mid";
    QTest::newRow("SIGINT while the sound font loads, WAV") << "font" << SIGINT << "out.wav";
    QTest::newRow("SIGTERM while the sound font loads, FLAC") << "font" << SIGTERM << "out.flac";
    QTest::newRow("SIGINT while a pipe waits for its reader") << "pipe" << SIGINT << "pipe";
    QTest::newRow("SIGTERM while lilypond engraves, PDF") << "engraving" << SIGTERM << "out.pdf";
}

void TestExportInterruption::signalEndsTheExportAtOnce()
{
    QFETCH(QString, stage);
    QFETCH(int, signal);
    QFETCH(QString, output);
    QTemporaryDir dir;
    const QString melody = dir.filePath(QStringLiteral("melody.tnf"));
    const QString font = dir.filePath(QStringLiteral("big.sf2"));
    QVERIFY(fixtures::writeBytes(melody, melodyFile("4/4", "Major", "C", quarters({"C"}))));
    QStringList arguments;
    if (stage == "font") {
        QVERIFY(bigsoundfont::write(font, 400u * 1000 * 1000));
        arguments << "--soundfont" << font;
    } else if (stage == "pipe") {
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(output)).constData(), 0600) == 0);
        arguments << "-f" << "midi";
    }
    // A lilypond that engraves for ever, and a temporary folder of the test's
    // own in which the export makes the engraving's folder.
    const QString engraverPid = dir.filePath(QStringLiteral("engraver.pid"));
    const QString temporary = dir.filePath(QStringLiteral("tmp"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (stage == "engraving") {
        const QString script = dir.filePath(QStringLiteral("bin/lilypond"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("bin")) && QDir(dir.path()).mkpath(QStringLiteral("tmp")));
        QVERIFY(fixtures::writeBytes(script, "#!/bin/sh\n"
                                             "[ \"$1\" = --version ] && { echo 'GNU LilyPond 2.24.1'; exit 0; }\n"
                                             "echo $$ >\"$ENGRAVER_PID\"\n"
                                             "exec sleep 60\n"));
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        environment.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("bin")) + QStringLiteral(":/usr/bin:/bin"));
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        environment.insert(QStringLiteral("ENGRAVER_PID"), engraverPid);
    }
    // A big melody comes through standard input and its end is held back, so
    // the signal always finds the program reading, however fast it reads.
    arguments << (stage == "melody" ? QStringLiteral("-") : melody) << dir.filePath(output);
    const QStringList before = entriesOf(dir.path());

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TUNOVO_EXPORT_PROGRAM), arguments);
    QVERIFY(process.waitForStarted());
    if (stage == "melody") {
        const QByteArray bytes = bigMelody();
        process.write(bytes.first(bytes.size() / 2));
    }
    QTRY_VERIFY_WITH_TIMEOUT(watchesSignals(process.processId()), 10000);
    if (stage == "font")
        QTRY_VERIFY_WITH_TIMEOUT(openfiles::holds(process.processId(), font), 10000);
    else if (stage == "engraving")
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(engraverPid).size() > 0, 10000);
    else
        QTest::qWait(300);
    QVERIFY2(process.state() == QProcess::Running, "the export ended before the signal");
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(10000));
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed < kBoundMs, qPrintable(QStringLiteral("ended %1 ms after the signal").arg(elapsed)));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()), QStringLiteral("tunovo-export: interrupted\n"));
    if (stage == "engraving") {
        QCOMPARE(entriesOf(temporary), QStringList());
        const qint64 engraver = fixtures::readBytes(engraverPid).trimmed().toLongLong();
        QTRY_VERIFY_WITH_TIMEOUT(!isRunning(engraver), 5000);
        QVERIFY(QFile::remove(engraverPid));
    }
    QCOMPARE(entriesOf(dir.path()), before);
}

void TestExportInterruption::killDuringRenderingLeavesNothing_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("into a file") << "target/out.wav";
    QTest::newRow("to standard output") << "-";
}

// SIGKILL gives the program no chance to remove anything: the audio has no
// name until it is complete, beside its target or in the temporary folder.
void TestExportInterruption::killDuringRenderingLeavesNothing()
{
    QFETCH(QString, output);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target"));
    const QString temporary = dir.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkdir(target) && QDir().mkdir(temporary));
    // 250 whole notes at 20 quarter notes a minute: 50 minutes of audio,
    // rendered for long enough to be killed on the way.
    const QString melody = dir.filePath(QStringLiteral("long.tnf"));
    QVERIFY(fixtures::writeBytes(melody, melodyFile("4/4", "Major", "C", QStringList(250, QStringLiteral("C\t4")))));
    const QString font = dir.filePath(QStringLiteral("big.sf2"));
    QVERIFY(bigsoundfont::write(font, 1000 * 1000));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TUNOVO_EXPORT_PROGRAM),
                  {"-f", "wav", "--tempo", "20", "--soundfont", font, melody,
                   output == "-" ? output : dir.filePath(output)});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(writesInto(process.processId(), {target, temporary}), 20000);
    QVERIFY2(process.state() == QProcess::Running, "the rendering ended before the kill");
    ::kill(pid_t(process.processId()), SIGKILL);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(entriesOf(target), QStringList());
    QCOMPARE(entriesOf(temporary), QStringList());
}

// Once an interruption is asked for, the output no longer takes its place:
// the step that would put it there does not run.
void TestExportInterruption::anInterruptionBeforeTheFinishingStepSkipsIt()
{
    int runs = 0;
    const auto finish = [&runs] {
        ++runs;
        return true;
    };
    QVERIFY(finishUnlessInterrupted(finish));
    QCOMPARE(runs, 1);
    // What a signal does, without one: the watcher would end this process.
    requestInterruption();
    QVERIFY(!finishUnlessInterrupted(finish));
    QCOMPARE(runs, 1);
}

QTEST_GUILESS_MAIN(TestExportInterruption)
#include "test_export_interruption.moc"
