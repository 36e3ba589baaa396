// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_menu.h"
#include "files/print.h"
#include "files/report.h"
#include "state/main_state.h"
#include "support/planted_entry.h"
#include "support/test_data.h"
#include "testsupport/fake_platform.h"
#include "testsupport/melody_fixtures.h"
#include "testsupport/scratch_report.h"
#include "ui/qt_platform.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <sys/stat.h>


using namespace fixtures;

namespace {

// Splits at CRLF only and drops a single trailing empty piece, so "a\r\nb\r\n" gives two lines. A
// text ending in two CRLFs keeps one empty last line.
QStringList crlfLines(const QString &text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Prints on a real QPrinter that writes a PDF file.
class PdfPlatform : public FakePlatform {
public:
    // choosePrinter hands back a high-resolution QPrinter in PDF mode writing to m_file, wrapped
    // by makeQtPrinter like a real printer.
    explicit PdfPlatform(QString file) : m_file(std::move(file)) {}
    std::unique_ptr<Printer> choosePrinter() override
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_file);
        return makeQtPrinter(std::move(printer));
    }

private:
    QString m_file;
};

// A platform whose printer runs a step of the test while the font is set,
// after the report has been written and before it is read back.
class InterruptingPlatform : public FakePlatform {
public:
    explicit InterruptingPlatform(std::function<void()> step) : m_step(std::move(step)) {}
    std::unique_ptr<Printer> choosePrinter() override
    {
        class StepPrinter : public FakePrinter {
        public:
            // The printer keeps a reference to the platform's step, so it must not outlive the
            // platform that made it.
            StepPrinter(PrintLog &log, std::function<void()> &step) : FakePrinter(log), m_step(step) {}
            bool setFontPointSize(int points) override
            {
                // The step runs before the font is set on each call, so the test can act between
                // writing the report and printing it.
                m_step();
                return FakePrinter::setFontPointSize(points);
            }

        private:
            std::function<void()> &m_step;
        };
        return std::make_unique<StepPrinter>(printLog, m_step);
    }

private:
    std::function<void()> m_step;
};

// Page objects of a PDF file; their dictionaries are not compressed.
int pdfPageCount(const QByteArray &pdf)
{
    // The negative lookahead counts "/Type /Page" but not "/Type /Pages", the page tree. Latin-1
    // maps each byte to one character, so binary streams cannot spoil the decoding.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    int count = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++count;
    return count;
}

}  // namespace

class TestReport : public QObject {
    Q_OBJECT

private slots:
    void init();

    void scratchFileIsCreatedEmpty();
    void scratchFileTakesTheRightsTheUmaskLeaves_data();
    void scratchFileTakesTheRightsTheUmaskLeaves();
    void writeReportWritesTheWorkedReport();
    void emptyFieldsAndListingEndingWithCrLf();
    void printChoosesItsSource_data();
    void printChoosesItsSource();
    void printAfterSaveAsThenAgain();
    void printSendsLinesUnchanged();
    void printFailures_data();
    void printFailures();
    void reportWhenTheMelodyFileCannotBeRead_data();
    void reportWhenTheMelodyFileCannotBeRead();
    void previewChoosesItsSource();
    void withoutScratchFileTheReportStaysInMemory();
    void scratchFileLostDuringTheRun_data();
    void scratchFileLostDuringTheRun();
    void plantedScratchEntryIsReplaced_data();
    void plantedScratchEntryIsReplaced();
    void anotherCopyWritingTheScratchFile();
    void printToPdf();

private:
    std::unique_ptr<QTemporaryDir> m_dir;  // a fresh one for every test
    FakePlatform m_platform;
    MainState m_state;  // the worked example, with its scratch file in m_dir
    // Absolute path of a name inside this test's temporary folder.
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

// Runs before every test, so each starts with an empty folder, a fresh platform and the worked
// example's state. The scratch file is already created in that folder.
void TestReport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_platform = FakePlatform();
    m_state = exampleState();
    createScratchFile(m_state, m_dir->path());
}

void TestReport::scratchFileIsCreatedEmpty()
{
    QVERIFY(writeBytes(path("tn.Dat"), "an old report"));
    const QString before = QDir::currentPath();
    // "." below then means the temporary folder; the old working folder is restored before
    // anything is checked.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    MainState state = exampleState();
    createScratchFile(state, QStringLiteral("."));
    QVERIFY(QDir::setCurrent(before));

    QCOMPARE(state.reportFileName, QString("tn.Dat"));
    QCOMPARE(state.reportFile.path, path("tn.Dat"));
    QVERIFY(QFileInfo(path("tn.Dat")).isFile());
    // A leftover file under the scratch name is emptied, not appended to.
    QCOMPARE(QFileInfo(path("tn.Dat")).size(), 0);
    // The working directory has moved on; the report still goes where it was.
    QVERIFY(writeReport(state));
    QCOMPARE(readBytes(path("tn.Dat")).size(), 461);
}

// Expected rights are 0666 with the umask's bits cleared, e.g. 0666 & ~022 = 0644.
void TestReport::scratchFileTakesTheRightsTheUmaskLeaves_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("rights");
    // Read and write for all, less what the umask takes away.
    QTest::newRow("umask 022") << 022 << 0644;
    QTest::newRow("umask 077") << 077 << 0600;
    QTest::newRow("umask 002") << 002 << 0664;
}

void TestReport::scratchFileTakesTheRightsTheUmaskLeaves()
{
    QFETCH(int, mask);
    QFETCH(int, rights);
    MainState state = exampleState();
    // umask returns the old mask, which is put back at once so later tests create files as before.
    const mode_t earlier = ::umask(mode_t(mask));
    createScratchFile(state, m_dir->path());
    ::umask(earlier);
    struct stat entry {};
    QCOMPARE(::stat(QFile::encodeName(path("tn.Dat")).constData(), &entry), 0);
    // Masking with 07777 drops the file type bits. Octal text makes a failure read as rights.
    QCOMPARE(QString::number(entry.st_mode & 07777, 8), QString::number(rights, 8));
}

void TestReport::writeReportWritesTheWorkedReport()
{
    QVERIFY(writeReport(m_state));
    const QByteArray written = readBytes(path("tn.Dat"));
    QCOMPARE(written.size(), 461);
    QCOMPARE(written.count("\r\n"), 37);
    QCOMPARE(written, readBytes(dataPath("report_example.dat")));
    QCOMPARE(written, report(m_state));
    const QStringList lines = crlfLines(QString::fromLatin1(written));
    QCOMPARE(lines.at(20), QString("Head   - C"));
    QCOMPARE(lines.at(28), QString("Octive - C"));
    QCOMPARE(lines.last(), QString("^C\t4"));

    // A second report replaces the first one.
    m_state.melodyListing.setText("Note\tDuration");
    QVERIFY(writeReport(m_state));
    // A smaller second report shows the file is truncated, not overwritten in place, which would
    // keep 461 bytes.
    QCOMPARE(readBytes(path("tn.Dat")).size(), 461 - 21);
}

void TestReport::emptyFieldsAndListingEndingWithCrLf()
{
    MainState state;  // empty fields, the initial listing
    const QStringList lines = crlfLines(QString::fromLatin1(report(state)));
    QCOMPARE(lines.size(), 34);
    const QStringList labels = {"Head   - ", "Root   - ", "2ND    - ", "3RD    - ", "4TH    - ",
                                "5TH    - ", "6TH    - ", "7TH    - ", "Octive - "};
    QCOMPARE(lines.mid(20, 9), labels);
    QCOMPARE(lines.at(32), QString("Note\tDuration"));
    QCOMPARE(lines.at(33), QString());
}

void TestReport::printChoosesItsSource_data()
{
    QTest::addColumn<bool>("afterSaveAs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the report") << false << "report_example.dat";
    QTest::newRow("the melody file") << true << "melody_example.tnf";
}

// After Save As the print shows the saved melody file, otherwise the report. Either way it sets
// the font to 12 once, ends one document and clears printsMelodyFile.
void TestReport::printChoosesItsSource()
{
    QFETCH(bool, afterSaveAs);
    QFETCH(QString, expected);
    if (afterSaveAs) {
        m_platform.saveAnswers = {path("m.tnf")};
        saveMelodyAs(m_state, m_platform);
        QVERIFY(m_state.printsMelodyFile);
    }
    printReportOrMelody(m_state, m_platform);
    const QStringList lines = crlfLines(QString::fromLatin1(readBytes(dataPath(expected))));
    QCOMPARE(m_platform.printLog.lines, lines);
    QCOMPARE(m_platform.printLog.fontSizes, QList<int>{12});
    QCOMPARE(m_platform.printLog.documentsEnded, 1);
    QVERIFY(!m_state.printsMelodyFile);
    // The report is written either way, once.
    QCOMPARE(readBytes(path("tn.Dat")), readBytes(dataPath("report_example.dat")));
}

// The first print after Save As shows the saved file, 38 lines ending "end", not the unsaved edit.
// The flag is then clear, so the second print shows the report with the edited listing, 34 lines.
// Save then shows a second save dialog.
void TestReport::printAfterSaveAsThenAgain()
{
    m_platform.saveAnswers = {path("m.tnf")};
    saveMelodyAs(m_state, m_platform);
    m_state.melodyListing.setText("Note\tDuration\r\nD\t2");  // not saved: the print shows the file
    printReportOrMelody(m_state, m_platform);
    QCOMPARE(m_platform.printLog.lines.size(), 38);
    QCOMPARE(m_platform.printLog.lines.at(36), QString("^C\t4"));
    QCOMPARE(m_platform.printLog.lines.last(), QString("end"));

    m_platform.printLog = {};
    printReportOrMelody(m_state, m_platform);  // printsMelodyFile is false again: the report
    QCOMPARE(m_platform.printLog.lines.size(), 34);
    QCOMPARE(m_platform.printLog.lines.last(), QString("D\t2"));

    saveMelody(m_state, m_platform);
    QCOMPARE(m_platform.saveDialogsShown, 2);
}

// Lines go to the printer as they stand: spaces and an empty line are kept. A lone CR also ends a
// line, while a lone LF stays inside one. The report's first line is a single space.
void TestReport::printSendsLinesUnchanged()
{
    m_state.melodyListing.setText("Note\tDuration\r\n  C\t1  \r\n\r\nE\t2\rG\t1\nA\t1");
    printReportOrMelody(m_state, m_platform);
    const QStringList tail = m_platform.printLog.lines.mid(32);
    QCOMPARE(tail, QStringList({"Note\tDuration", "  C\t1  ", "", "E\t2", "G\t1\nA\t1"}));
    QCOMPARE(m_platform.printLog.lines.at(0), QString(" "));
}

// failAtLine counts the lines printed before the printer fails; -1 means no printer is chosen.
void TestReport::printFailures_data()
{
    QTest::addColumn<bool>("printerAvailable");
    QTest::addColumn<int>("failAtLine");
    QTest::addColumn<bool>("reportWritten");
    QTest::addColumn<int>("messages");
    QTest::newRow("dialog cancelled") << false << -1 << false << 0;
    QTest::newRow("printer fails at line 5") << true << 5 << true << 1;
    QTest::newRow("printer fails at once") << true << 0 << true << 1;
}

// A print that fails or is cancelled leaves printsMelodyFile set and ends no document. Cancelling
// the dialog writes no report, so the scratch file stays empty from init. A printer failure is
// reported once against the melody file.
void TestReport::printFailures()
{
    QFETCH(bool, printerAvailable);
    QFETCH(int, failAtLine);
    QFETCH(bool, reportWritten);
    QFETCH(int, messages);
    m_platform.saveAnswers = {path("m.tnf")};
    saveMelodyAs(m_state, m_platform);
    m_platform.printerAvailable = printerAvailable;
    m_platform.printerFailsAtLine = failAtLine;

    printReportOrMelody(m_state, m_platform);
    QVERIFY(m_state.printsMelodyFile);
    QCOMPARE(m_platform.printLog.documentsEnded, 0);
    QCOMPARE(m_platform.printLog.lines.size(), failAtLine < 0 ? 0 : failAtLine);
    QCOMPARE(m_platform.printDialogsShown, 1);
    QCOMPARE(readBytes(path("tn.Dat")).size(), reportWritten ? 461 : 0);
    QCOMPARE(m_platform.failures.size(), messages);
    if (messages > 0)
        QCOMPARE(m_platform.failures.at(0).file, path("m.tnf"));
}

// Print and Print Preview show the current melody file only while it is the
// file that the last Save As named and it can be read; otherwise the report.
void TestReport::reportWhenTheMelodyFileCannotBeRead_data()
{
    QTest::addColumn<bool>("saveAsFails");
    QTest::newRow("Save As into a missing folder") << true;
    QTest::newRow("melody file gone") << false;
}

void TestReport::reportWhenTheMelodyFileCannotBeRead()
{
    QFETCH(bool, saveAsFails);
    m_platform.saveAnswers = {path("a.tnf"), path("missing/b.tnf")};
    saveMelodyAs(m_state, m_platform);
    if (saveAsFails)
        saveMelodyAs(m_state, m_platform);
    else
        QVERIFY(QFile::remove(path("a.tnf")));
    // The flag stays set even though the file cannot be read. Failures from Save As are cleared so
    // only those from printing count.
    QVERIFY(m_state.printsMelodyFile);
    m_platform.failures.clear();

    const QString reportText = QString::fromLatin1(readBytes(dataPath("report_example.dat")));
    // Preview falls back to the report but leaves the flag set. Print falls back too and clears
    // the flag, without any failure message.
    QCOMPARE(printPreviewText(m_state), reportText);
    QVERIFY(m_state.printsMelodyFile);

    printReportOrMelody(m_state, m_platform);
    QCOMPARE(m_platform.printLog.lines, crlfLines(reportText));
    QCOMPARE(m_platform.printLog.documentsEnded, 1);
    QVERIFY(!m_state.printsMelodyFile);
    QVERIFY(m_platform.failures.isEmpty());
}

// Before Save As the preview is the 461-character report. Afterwards it shows the saved file
// despite the unsaved edit, three times in a row, and keeps the flag. Each preview still rewrites
// the scratch file with the current report.
void TestReport::previewChoosesItsSource()
{
    const QString reportText = QString::fromLatin1(readBytes(dataPath("report_example.dat")));
    QCOMPARE(printPreviewText(m_state), reportText);
    QCOMPARE(printPreviewText(m_state).size(), 461);

    m_platform.saveAnswers = {path("m.tnf")};
    saveMelodyAs(m_state, m_platform);
    const QString saved = QString::fromLatin1(readBytes(dataPath("melody_example.tnf")));
    m_state.melodyListing.setText("Note\tDuration\r\nD\t2");
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(printPreviewText(m_state), saved);
        QVERIFY(m_state.printsMelodyFile);
        QCOMPARE(readBytes(path("tn.Dat")), report(m_state));
    }

    // A current melody file that has gone away gives way to the report.
    QVERIFY(QFile::remove(path("m.tnf")));
    QCOMPARE(printPreviewText(m_state), QString::fromLatin1(report(m_state)));
    QVERIFY(m_state.printsMelodyFile);
}

// Given a path that is a file, createScratchFile records the name but opens nothing. The report is
// then built in memory for preview and print, and the plain file is never written.
void TestReport::withoutScratchFileTheReportStaysInMemory()
{
    QVERIFY(writeBytes(path("plain"), "a file, not a folder"));
    MainState state = exampleState();
    createScratchFile(state, path("plain"));
    QCOMPARE(state.reportFileName, QString("tn.Dat"));
    QVERIFY(!state.reportFile.isOpen());

    const QString reportText = QString::fromLatin1(readBytes(dataPath("report_example.dat")));
    QCOMPARE(printPreviewText(state), reportText);
    // As a Save As that could not create its file leaves it: the report.
    state.printsMelodyFile = true;
    // A Save As path in a missing folder cannot be read, so the print falls back to the report and
    // clears the flag.
    state.saveAsPath = path("missing/m.tnf");
    printReportOrMelody(state, m_platform);
    QCOMPARE(m_platform.printLog.lines, crlfLines(reportText));
    QVERIFY(!state.printsMelodyFile);
    m_platform.printLog = {};
    printReportOrMelody(state, m_platform);
    QCOMPARE(m_platform.printLog.lines, crlfLines(reportText));
    QVERIFY(!state.printsMelodyFile);
    QCOMPARE(readBytes(path("plain")), QByteArray("a file, not a folder"));
}

void TestReport::scratchFileLostDuringTheRun_data()
{
    QTest::addColumn<QString>("loss");
    QTest::newRow("working folder renamed") << "renamed";
    QTest::newRow("working folder removed") << "removed";
    QTest::newRow("a folder in its place") << "folder";
}

// After the scratch file is lost, writeReport fails. Preview and print still show the report of
// the current state, with the new listing, not any older file contents.
void TestReport::scratchFileLostDuringTheRun()
{
    QFETCH(QString, loss);
    QTemporaryDir outer;
    const QString work = outer.filePath("work");
    QVERIFY(QDir().mkdir(work));
    MainState state = exampleState();
    createScratchFile(state, work);
    QVERIFY(writeReport(state));
    if (loss == "renamed") {
        QVERIFY(QDir().rename(work, outer.filePath("moved")));
    } else if (loss == "removed") {
        QVERIFY(QDir(work).removeRecursively());
    } else {
        QVERIFY(QFile::remove(work + "/tn.Dat"));
        QVERIFY(QDir(work).mkdir("tn.Dat"));  // nothing can replace it now
    }
    state.melodyListing.setText("Note\tDuration\r\nD\t2");

    QVERIFY(!writeReport(state));
    const QString newReport = QString::fromLatin1(report(state));
    // Both show the new report, not an older one.
    QCOMPARE(printPreviewText(state), newReport);
    printReportOrMelody(state, m_platform);
    QCOMPARE(m_platform.printLog.lines, crlfLines(newReport));
    QCOMPARE(m_platform.printLog.documentsEnded, 1);
    QVERIFY(!state.printsMelodyFile);
    if (loss == "folder")
        QVERIFY(QFileInfo(work + "/tn.Dat").isDir());
}

// Whatever stands under the scratch file's name, at start-up or planted
// later, is replaced by a file of the program's own; nothing is written
// through it.
void TestReport::plantedScratchEntryIsReplaced_data()
{
    // Four kinds of planted entry, each placed before and after createScratchFile, make eight
    // rows.
    QTest::addColumn<Planted>("planted");
    QTest::addColumn<bool>("atStartUp");
    for (const bool atStartUp : {true, false}) {
        const char *when = atStartUp ? "at start-up" : "during the run";
        for (Planted kind : {Planted::LinkToFile, Planted::DanglingLink, Planted::Fifo, Planted::Folder})
            QTest::addRow("%s %s", nameOf(kind), when) << kind << atStartUp;
    }
}

void TestReport::plantedScratchEntryIsReplaced()
{
    QFETCH(Planted, planted);
    QFETCH(bool, atStartUp);
    const QString scratch = path("tn.Dat");
    const QString target = path("target");
    const QByteArray targetBytes = "echo the user's own file\n";
    QVERIFY(writeBytes(target, targetBytes));

    // Removes whatever holds the scratch name and plants the chosen kind there. path("missing")
    // must never come into being.
    const auto replaceScratch = [&] {
        QFile::remove(scratch);
        return plant(planted, scratch, target, path("missing"));
    };

    MainState state = exampleState();
    if (atStartUp)
        QVERIFY(replaceScratch());
    createScratchFile(state, m_dir->path());
    if (!atStartUp)
        QVERIFY(replaceScratch());
    const QString reportText = QString::fromLatin1(report(state));
    QCOMPARE(printPreviewText(state), reportText);
    printReportOrMelody(state, m_platform);
    QCOMPARE(m_platform.printLog.lines, crlfLines(reportText));

    // The target a link pointed to is unchanged, so nothing was written through the planted entry.
    QCOMPARE(readBytes(target), targetBytes);
    QVERIFY(!QFileInfo::exists(path("missing")));
    if (planted == Planted::Folder) {
        QVERIFY(QFileInfo(scratch).isDir());
    } else {
        const QFileInfo entry(scratch);
        QVERIFY(!entry.isSymLink());
        QVERIFY(entry.isFile());
        QCOMPARE(readBytes(scratch), report(state));
    }
    // No temporary file is left behind.
    const int files = planted == Planted::Folder ? 1 : 2;
    // Files with System also lists fifos and broken links, so a leftover special entry or
    // temporary file would raise the count. Only the target and the scratch file may remain, or
    // the target alone when the scratch name is a folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::System).size(), files);
}

// Print and Print Preview show the report they have just written, also when
// another copy of the program working in the same folder writes its own
// report into the scratch file between the writing and the showing.
void TestReport::anotherCopyWritingTheScratchFile()
{
    // A second state sharing the same folder and scratch file name, with a listing different from
    // ours.
    MainState other = exampleState();
    other.melodyListing.setText("Note\tDuration\r\nB\t4");
    createScratchFile(other, m_dir->path());
    const QString ours = QString::fromLatin1(report(m_state));

    // Print Preview: the other copy writes again and again meanwhile.
    std::atomic<bool> done = false;
    // Keeps overwriting the shared scratch file with the other report while the previews below
    // run.
    std::thread writer([&] {
        while (!done)
            writeReport(other);
    });
    int wrong = 0;
    for (int i = 0; i < 300; ++i)
        wrong += printPreviewText(m_state) != ours;
    done = true;
    writer.join();
    QCOMPARE(wrong, 0);

    // Print: the other copy writes while the printer is being set up.
    InterruptingPlatform platform([&] { QVERIFY(writeReport(other)); });
    printReportOrMelody(m_state, platform);
    QCOMPARE(platform.printLog.lines, crlfLines(ours));
    // The file ends holding the other report, yet the printed lines were ours.
    QCOMPARE(readBytes(path("tn.Dat")), report(other));
}

// Prints through a real QPrinter to PDF: the worked report fills one page, and a 200-line listing
// runs to at least four pages.
void TestReport::printToPdf()
{
    PdfPlatform platform(path("short.pdf"));
    printReportOrMelody(m_state, platform);
    QVERIFY(!m_state.printsMelodyFile);
    const QByteArray pdf = readBytes(path("short.pdf"));
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(pdfPageCount(pdf), 1);

    // A listing longer than a page goes on over further pages.
    QString listing = QStringLiteral("Note\tDuration");
    for (int i = 0; i < 200; ++i)
        listing += QStringLiteral("\r\nC\t1");
    m_state.melodyListing.setText(listing);
    PdfPlatform longPlatform(path("long.pdf"));
    printReportOrMelody(m_state, longPlatform);
    QVERIFY(pdfPageCount(readBytes(path("long.pdf"))) >= 4);
}

// A full application object is created, which QPrinter and its fonts need, unlike the appless
// mains of the other tests.
QTEST_MAIN(TestReport)
#include "test_report.moc"
