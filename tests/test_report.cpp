#include "fake_platform.h"
#include "main_state.h"
#include "melody_file.h"
#include "melody_fixtures.h"
#include "qt_platform.h"
#include "report.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace fixtures;

namespace {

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

// Page objects of a PDF file; their dictionaries are not compressed.
int pdfPageCount(const QByteArray &pdf)
{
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
    void savestuffWritesTheWorkedReport();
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
    void scratchFileLostDuringTheRun();
    void printToPdf();

private:
    std::unique_ptr<QTemporaryDir> m_dir;  // a fresh one for every test
    FakePlatform m_platform;
    MainState m_state;  // the worked example, with its scratch file in m_dir
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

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
    QVERIFY(QDir::setCurrent(m_dir->path()));
    MainState state = exampleState();
    createScratchFile(state, QStringLiteral("."));
    QVERIFY(QDir::setCurrent(before));

    QCOMPARE(state.filnam, QString("tn.Dat"));
    QCOMPARE(state.scratchStream.path, path("tn.Dat"));
    QVERIFY(QFileInfo(path("tn.Dat")).isFile());
    QCOMPARE(QFileInfo(path("tn.Dat")).size(), 0);
    // The working directory has moved on; the report still goes where it was.
    QVERIFY(savestuff(state));
    QCOMPARE(readBytes(path("tn.Dat")).size(), 461);
}

void TestReport::savestuffWritesTheWorkedReport()
{
    QVERIFY(savestuff(m_state));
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
    m_state.Text1.setText("Note\tDuration");
    QVERIFY(savestuff(m_state));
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

void TestReport::printChoosesItsSource()
{
    QFETCH(bool, afterSaveAs);
    QFETCH(QString, expected);
    if (afterSaveAs) {
        m_platform.saveAnswers = {path("m.tnf")};
        saveAs(m_state, m_platform);
        QCOMPARE(m_state.saveStat, qint16(-1));
    }
    print(m_state, m_platform);
    const QStringList lines = crlfLines(QString::fromLatin1(readBytes(dataPath(expected))));
    QCOMPARE(m_platform.printLog.lines, lines);
    QCOMPARE(m_platform.printLog.fontSizes, QList<int>{12});
    QCOMPARE(m_platform.printLog.documentsEnded, 1);
    QCOMPARE(m_state.saveStat, qint16(0));
    // The report is written either way, once.
    QCOMPARE(readBytes(path("tn.Dat")), readBytes(dataPath("report_example.dat")));
}

void TestReport::printAfterSaveAsThenAgain()
{
    m_platform.saveAnswers = {path("m.tnf")};
    saveAs(m_state, m_platform);
    m_state.Text1.setText("Note\tDuration\r\nD\t2");  // not saved: the print shows the file
    print(m_state, m_platform);
    QCOMPARE(m_platform.printLog.lines.size(), 38);
    QCOMPARE(m_platform.printLog.lines.at(36), QString("^C\t4"));
    QCOMPARE(m_platform.printLog.lines.last(), QString("end"));

    m_platform.printLog = {};
    print(m_state, m_platform);  // saveStat is 0 again: the report
    QCOMPARE(m_platform.printLog.lines.size(), 34);
    QCOMPARE(m_platform.printLog.lines.last(), QString("D\t2"));

    save(m_state, m_platform);
    QCOMPARE(m_platform.saveDialogsShown, 2);
}

void TestReport::printSendsLinesUnchanged()
{
    m_state.Text1.setText("Note\tDuration\r\n  C\t1  \r\n\r\nE\t2\rG\t1\nA\t1");
    print(m_state, m_platform);
    const QStringList tail = m_platform.printLog.lines.mid(32);
    QCOMPARE(tail, QStringList({"Note\tDuration", "  C\t1  ", "", "E\t2", "G\t1\nA\t1"}));
    QCOMPARE(m_platform.printLog.lines.at(0), QString(" "));
}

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

void TestReport::printFailures()
{
    QFETCH(bool, printerAvailable);
    QFETCH(int, failAtLine);
    QFETCH(bool, reportWritten);
    QFETCH(int, messages);
    m_platform.saveAnswers = {path("m.tnf")};
    saveAs(m_state, m_platform);
    m_platform.printerAvailable = printerAvailable;
    m_platform.printerFailsAtLine = failAtLine;

    print(m_state, m_platform);
    QCOMPARE(m_state.saveStat, qint16(-1));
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
    saveAs(m_state, m_platform);
    if (saveAsFails)
        saveAs(m_state, m_platform);
    else
        QVERIFY(QFile::remove(path("a.tnf")));
    QCOMPARE(m_state.saveStat, qint16(-1));
    m_platform.failures.clear();

    const QString reportText = QString::fromLatin1(readBytes(dataPath("report_example.dat")));
    QCOMPARE(printPreviewText(m_state), reportText);
    QCOMPARE(m_state.saveStat, qint16(-1));

    print(m_state, m_platform);
    QCOMPARE(m_platform.printLog.lines, crlfLines(reportText));
    QCOMPARE(m_platform.printLog.documentsEnded, 1);
    QCOMPARE(m_state.saveStat, qint16(0));
    QVERIFY(m_platform.failures.isEmpty());
}

void TestReport::previewChoosesItsSource()
{
    const QString reportText = QString::fromLatin1(readBytes(dataPath("report_example.dat")));
    QCOMPARE(printPreviewText(m_state), reportText);
    QCOMPARE(printPreviewText(m_state).size(), 461);

    m_platform.saveAnswers = {path("m.tnf")};
    saveAs(m_state, m_platform);
    const QString saved = QString::fromLatin1(readBytes(dataPath("melody_example.tnf")));
    m_state.Text1.setText("Note\tDuration\r\nD\t2");
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(printPreviewText(m_state), saved);
        QCOMPARE(m_state.saveStat, qint16(-1));
        QCOMPARE(readBytes(path("tn.Dat")), report(m_state));
    }

    // A current melody file that has gone away gives way to the report.
    QVERIFY(QFile::remove(path("m.tnf")));
    QCOMPARE(printPreviewText(m_state), QString::fromLatin1(report(m_state)));
    QCOMPARE(m_state.saveStat, qint16(-1));
}

void TestReport::withoutScratchFileTheReportStaysInMemory()
{
    QVERIFY(writeBytes(path("plain"), "a file, not a folder"));
    MainState state = exampleState();
    createScratchFile(state, path("plain"));
    QCOMPARE(state.filnam, QString("tn.Dat"));
    QVERIFY(!state.scratchStream.isOpen());

    const QString reportText = QString::fromLatin1(readBytes(dataPath("report_example.dat")));
    QCOMPARE(printPreviewText(state), reportText);
    // As a Save As that could not create its file leaves it: the report.
    state.saveStat = -1;
    state.filNam2 = path("missing/m.tnf");
    print(state, m_platform);
    QCOMPARE(m_platform.printLog.lines, crlfLines(reportText));
    QCOMPARE(state.saveStat, qint16(0));
    m_platform.printLog = {};
    print(state, m_platform);
    QCOMPARE(m_platform.printLog.lines, crlfLines(reportText));
    QCOMPARE(state.saveStat, qint16(0));
    QCOMPARE(readBytes(path("plain")), QByteArray("a file, not a folder"));
}

void TestReport::scratchFileLostDuringTheRun()
{
    QVERIFY(savestuff(m_state));
    QVERIFY(QFile::remove(path("tn.Dat")));
    QVERIFY(QDir(m_dir->path()).mkdir("tn.Dat"));  // nothing can replace it now
    m_state.Text1.setText("Note\tDuration\r\nD\t2");

    QVERIFY(!savestuff(m_state));
    // The preview shows the new report, not an older one.
    QCOMPARE(printPreviewText(m_state), QString::fromLatin1(report(m_state)));
    m_state.saveStat = -1;
    m_state.filNam2 = dataPath("melody_example.tnf");
    print(m_state, m_platform);  // the report could not be written: Print ends
    QCOMPARE(m_platform.printLog.lines.size(), 0);
    QCOMPARE(m_state.saveStat, qint16(-1));
    QCOMPARE(m_platform.failures.size(), 1);
    QCOMPARE(m_platform.failures.at(0).file, path("tn.Dat"));
    QVERIFY(!m_platform.failures.at(0).reason.isEmpty());
}

void TestReport::printToPdf()
{
    PdfPlatform platform(path("short.pdf"));
    print(m_state, platform);
    QCOMPARE(m_state.saveStat, qint16(0));
    const QByteArray pdf = readBytes(path("short.pdf"));
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(pdfPageCount(pdf), 1);

    // A listing longer than a page goes on over further pages.
    QString listing = QStringLiteral("Note\tDuration");
    for (int i = 0; i < 200; ++i)
        listing += QStringLiteral("\r\nC\t1");
    m_state.Text1.setText(listing);
    PdfPlatform longPlatform(path("long.pdf"));
    print(m_state, longPlatform);
    QVERIFY(pdfPageCount(readBytes(path("long.pdf"))) >= 4);
}

QTEST_MAIN(TestReport)
#include "test_report.moc"
