// SPDX-License-Identifier: GPL-3.0-or-later
// Open in the window when memory is short: a file within Open's bounds that
// the window has not the memory to show is refused before the listing is
// filled, and the window goes on with its earlier melody. The window runs in
// a child process (this program run again), whose address space is limited
// to little more than it uses.
#include "support/main_window_fixture.h"
#include "testsupport/melody_fixtures.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QTextStream>

#include <cstdio>
#include <cstring>

#include <sys/resource.h>

namespace {

const char kChildArgument[] = "--open-with-little-memory";

// More than what a refusal takes and than reading the file does, less than
// what showing 999,000 lines takes (about 300 MiB).
constexpr rlim_t kHeadroom = 160 * 1024 * 1024;

rlim_t addressSpaceInUse()
{
    std::FILE *status = std::fopen("/proc/self/status", "re");
    char line[256];
    rlim_t kibibytes = 0;
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmSize:", 7) == 0)
            kibibytes = std::strtoull(line + 7, nullptr, 10);
    }
    if (status)
        std::fclose(status);
    return kibibytes * 1024;
}

// The child: the window opens the earlier melody, then, with little room
// left, the big one. Prints each failure shown and whether the listing is
// still the earlier one, in the state and in its box.
int openWithLittleMemory(const QString &earlier, const QString &big)
{
    StartedMainWindow main;
    main.platform.openAnswers = {earlier, big};
    main.window->openCommand();
    const QString shown = main.window->state().melodyListing.text();
    const int shownBlocks = main.find<QPlainTextEdit>("Text1")->document()->blockCount();

    rlimit limit {};
    ::getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = addressSpaceInUse() + kHeadroom;
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        return 2;
    main.window->openCommand();
    QCoreApplication::processEvents();

    QTextStream out(stdout);
    for (const FakePlatform::Failure &failure : main.platform.failures)
        out << "failure: " << failure.file << ": " << failure.reason << "\n";
    const bool kept = main.window->state().melodyListing.text() == shown
        && main.find<QPlainTextEdit>("Text1")->document()->blockCount() == shownBlocks;
    out << "listing " << (kept ? "kept" : "changed") << "\n";
    return 0;
}

}  // namespace

class TestOpenMemory : public QObject {
    Q_OBJECT
private slots:
    void openRefusesWhatWillNotFit();
};

// 999,000 short lines: within Open's bounds, beyond the memory left.
void TestOpenMemory::openRefusesWhatWillNotFit()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer reserves more address space than the limit allows");
#endif
    QTemporaryDir dir;
    const QString earlier = dir.filePath(QStringLiteral("earlier.tnf"));
    const QString big = dir.filePath(QStringLiteral("big.tnf"));
    QVERIFY(fixtures::writeBytes(earlier, fixtures::recordWithListing(fixtures::kExampleListing.toLatin1())));
    QByteArray listing = "Note\tDuration";
    for (int line = 0; line < 999'000; ++line)
        listing += "\r\nC\t1";
    QVERIFY(fixtures::writeBytes(big, fixtures::recordWithListing(listing)));

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildArgument), earlier, big});
    QVERIFY(child.waitForFinished(300000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()),
             QStringLiteral("failure: %1: not enough memory\nlisting kept\n").arg(big));
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], kChildArgument) == 0)
        return openWithLittleMemory(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestOpenMemory test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_open_memory.moc"
