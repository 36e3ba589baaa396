// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_menu.h"
#include "state/main_state.h"
#include "support/test_data.h"
#include "testsupport/fake_platform.h"
#include "testsupport/melody_fixtures.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using namespace fixtures;

namespace {

// The separator line of 35 dashes that a saved record has at index 31.
const QString kDashes(35, QLatin1Char('-'));

// Texts that show which fields an Open left alone.
const QStringList kOldFields = {"old top", "old bottom", "old mode", "old key", "old head",
                                "old 0",   "old 1",      "old 2",    "old 3",   "old 4",
                                "old 5",   "old 6",      "old 7"};
// The listing text that shows whether an Open replaced the listing.
const QString kOldListing = QStringLiteral("old listing");

// Sets all display fields, the listing and openedLines to marker values, so a test can tell
// exactly which of them an Open replaced.
MainState stateWithOldTexts()
{
    MainState state;
    setDisplayFields(state, kOldFields);
    state.melodyListing.setText(kOldListing);
    state.openedLines = QStringList{"old"};
    return state;
}

// Builds the field list expected after a partial Open. For example, {"4", "4/4"} gives "4", "4/4",
// "old mode" and so on, which is all 13 fields, with the untouched ones keeping their old marker.
QStringList firstFieldsSet(const QStringList &values)
{
    return values + kOldFields.mid(values.size());
}

// Splits the bytes on CR LF and maps each byte to one character. A final CR LF leaves an empty
// last piece, which is dropped. Only that one piece is dropped, so blank lines before "end" are
// kept: "a\r\n\r\nend\r\n" gives "a", "", "end".
QStringList crlfLines(const QByteArray &bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

class TestMelodyFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void saveAsWritesTheWorkedRecord();
    void openReadsTheWorkedRecord();
    void eachOpenThenSaveAddsOneEmptyLine();
    void initialListingGetsAnEmptyLineBeforeEnd();
    void saveAsThenThreeSavesLeavesOneRecord();
    void saveRunsSaveAsUntilAFileIsCurrent();
    void saveKeepsTheFilesRights();
    void cancelledDialogsChangeNothing();
    void openBadFiles_data();
    void openBadFiles();
    void openThenSaveKeepsEveryByte();
    void openHugeFile_data();
    void openHugeFile();
    void windows1252SurvivesSaveAndOpen();

private:
    // init() replaces this with a new directory, which deletes the previous test's directory and
    // its files.
    std::unique_ptr<QTemporaryDir> m_dir;  // a fresh one for every test
    // The fake platform supplies the dialog answers and counts the dialogs shown and the failures
    // reported. init() resets it.
    FakePlatform m_platform;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestMelodyFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_platform = FakePlatform();
}

// The worked record has 385 bytes and 38 CR LF line ends, and it must match the stored data file
// byte for byte. Save As must also make the chosen path current in each of the four places checked
// below.
void TestMelodyFile::saveAsWritesTheWorkedRecord()
{
    MainState state = exampleState();
    m_platform.saveAnswers = {path("example.tnf")};
    saveMelodyAs(state, m_platform);

    const QByteArray written = readBytes(path("example.tnf"));
    QCOMPARE(written.size(), 385);
    QCOMPARE(written.count("\r\n"), 38);
    QCOMPARE(written, readBytes(dataPath("melody_example.tnf")));
    const QStringList lines = crlfLines(written);
    QCOMPARE(lines.size(), 38);
    QCOMPARE(lines.at(31), kDashes);
    QCOMPARE(lines.at(37), QString("end"));

    QCOMPARE(state.saveAsPath, path("example.tnf"));
    QVERIFY(state.printsMelodyFile);
    QCOMPARE(state.melodyFileInUse.path, path("example.tnf"));
    QCOMPARE(state.fileDialog.fileName, path("example.tnf"));
    QCOMPARE(m_platform.saveDialogsShown, 1);
}

// Every piece of state that Open must not touch is set to a non-default value first, so a reset to
// the default would be noticed.
void TestMelodyFile::openReadsTheWorkedRecord()
{
    MainState state = stateWithOldTexts();
    state.modeList.selected = 3;
    state.printsMelodyFile = true;
    state.saveAsPath = state.melodyFileInUse.path = "/somewhere/current.tnf";
    state.nextSlot = 5;
    m_platform.openAnswers = {dataPath("melody_example.tnf")};
    openMelody(state, m_platform);

    QCOMPARE(displayFields(state), kExampleFields);
    QCOMPARE(state.melodyListing.text(), kExampleOpened);
    QCOMPARE(state.openedLines.size(), 38);
    QCOMPARE(state.openedLines.at(0), QString());  // the blank is trimmed away
    // Open restores display texts only; the file read does not become current.
    QCOMPARE(state.modeList.selected, 3);
    QVERIFY(state.printsMelodyFile);
    QCOMPARE(state.saveAsPath, QString("/somewhere/current.tnf"));
    QCOMPARE(state.melodyFileInUse.path, QString("/somewhere/current.tnf"));
    QCOMPARE(state.nextSlot, qint16(5));
}

void TestMelodyFile::eachOpenThenSaveAddsOneEmptyLine()
{
    MainState state;
    m_platform.openAnswers = {dataPath("melody_example.tnf")};
    openMelody(state, m_platform);
    QString expectedListing = kExampleOpened;
    for (int round = 1; round <= 3; ++round) {
        const QString name = path(QString("round%1.tnf").arg(round));
        m_platform.saveAnswers = {name};
        saveMelody(state, m_platform);  // printsMelodyFile is false: Save asks for a name
        const QStringList lines = crlfLines(readBytes(name));
        QCOMPARE(lines.size(), 38 + round);
        QCOMPARE(lines.at(32), QString(" Note\tDuration"));
        for (int k = 37; k < 37 + round; ++k)
            QCOMPARE(lines.at(k), QString());
        QCOMPARE(lines.last(), QString("end"));

        m_platform.openAnswers = {name};
        openMelody(state, m_platform);
        // The blank before the header is trimmed on reading, so it does not pile up.
        expectedListing += "\r\n";
        QCOMPARE(state.melodyListing.text(), expectedListing);
        // The Save in each round makes printsMelodyFile true, so it is cleared here to make the
        // next round's Save ask for a name again.
        state.printsMelodyFile = false;
    }
}

// A fresh state writes 35 lines: empty fields still take their lines, and one empty line sits
// between the header and "end".
void TestMelodyFile::initialListingGetsAnEmptyLineBeforeEnd()
{
    MainState state;  // the listing as the window first shows it
    m_platform.saveAnswers = {path("fresh.tnf")};
    saveMelodyAs(state, m_platform);
    const QStringList lines = crlfLines(readBytes(path("fresh.tnf")));
    QCOMPARE(lines.size(), 35);
    QCOMPARE(lines.at(4), QString());  // empty fields keep their lines
    QCOMPARE(lines.at(32), QString("Note\tDuration"));
    QCOMPARE(lines.at(33), QString());
    QCOMPARE(lines.at(34), QString("end"));
}

// Once Save As has made a file current, Save writes to that file without a dialog and produces the
// same bytes. The dialog count stays at 1.
void TestMelodyFile::saveAsThenThreeSavesLeavesOneRecord()
{
    MainState state = exampleState();
    m_platform.saveAnswers = {path("a.tnf")};
    saveMelodyAs(state, m_platform);
    const QByteArray afterSaveAs = readBytes(path("a.tnf"));
    for (int i = 0; i < 3; ++i)
        saveMelody(state, m_platform);
    QCOMPARE(readBytes(path("a.tnf")), afterSaveAs);
    QCOMPARE(m_platform.saveDialogsShown, 1);

    // A shorter record replaces a longer one completely.
    state.melodyListing.reset();
    saveMelody(state, m_platform);
    QCOMPARE(readBytes(path("a.tnf")), melodyRecord(state));
    QCOMPARE(crlfLines(readBytes(path("a.tnf"))).size(), 34);
}

// Open did not make the data file current, so Save asks for a name. The stored data file must
// still have its 385 bytes afterwards.
void TestMelodyFile::saveRunsSaveAsUntilAFileIsCurrent()
{
    MainState state = exampleState();
    m_platform.openAnswers = {dataPath("melody_example.tnf")};
    openMelody(state, m_platform);
    m_platform.saveAnswers = {path("b.tnf")};
    saveMelody(state, m_platform);  // Open did not make its file current
    QCOMPARE(m_platform.saveDialogsShown, 1);
    QCOMPARE(state.melodyFileInUse.path, path("b.tnf"));
    QCOMPARE(readBytes(path("b.tnf")), melodyRecord(state));
    QCOMPARE(readBytes(dataPath("melody_example.tnf")).size(), 385);
}

// The file replaced keeps its rights, not those the umask gives a new file:
// a melody kept private stays private.
void TestMelodyFile::saveKeepsTheFilesRights()
{
    MainState state = exampleState();
    m_platform.saveAnswers = {path("private.tnf")};
    saveMelodyAs(state, m_platform);
    const QByteArray name = QFile::encodeName(path("private.tnf"));
    // With umask 022 a newly created file would get mode 0644, so a 0600 mode found afterwards can
    // only have been kept from the replaced file.
    QVERIFY(::chmod(name.constData(), 0600) == 0);
    const mode_t previousMask = ::umask(022);
    state.melodyListing.reset();
    saveMelody(state, m_platform);
    ::umask(previousMask);
    QCOMPARE(readBytes(path("private.tnf")), melodyRecord(state));
    struct stat saved {};
    QVERIFY(::stat(name.constData(), &saved) == 0);
    // Masking with 07777 keeps only the permission bits and drops the file type bits.
    QCOMPARE(saved.st_mode & 07777, mode_t(0600));
}

void TestMelodyFile::cancelledDialogsChangeNothing()
{
    // A nullopt answer stands for a cancelled dialog. Both dialogs must still be shown, and
    // neither may change any state.
    MainState state = stateWithOldTexts();
    m_platform.saveAnswers = {std::nullopt};
    saveMelodyAs(state, m_platform);
    QVERIFY(!state.printsMelodyFile);
    QVERIFY(state.saveAsPath.isEmpty());
    QVERIFY(!state.melodyFileInUse.isOpen());

    m_platform.openAnswers = {std::nullopt};
    openMelody(state, m_platform);
    QCOMPARE(displayFields(state), kOldFields);
    QCOMPARE(state.melodyListing.text(), kOldListing);
    QCOMPARE(state.openedLines, QStringList{"old"});
    QCOMPARE(m_platform.saveDialogsShown + m_platform.openDialogsShown, 2);
}

void TestMelodyFile::openBadFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("listing");
    // A negative lineCount means openedLines must keep its single "old" entry.
    QTest::addColumn<int>("lineCount");  // -1: openedLines unchanged

    const QString nul(1, QChar(0));
    const QStringList none;
    // Files with up to 4 lines set no field. From 5 lines on, more of the first fields are set.
    QTest::newRow("empty") << "open_empty.tnf" << kOldFields << kOldListing << 0;
    QTest::newRow("4 lines") << "open_4_lines.tnf" << kOldFields << kOldListing << 4;
    QTest::newRow("5 lines") << "open_5_lines.tnf" << firstFieldsSet({"4"}) << kOldListing << 5;
    QTest::newRow("10 lines") << "open_10_lines.tnf" << firstFieldsSet({"4", "4/4"}) << kOldListing
                              << 10;
    QTest::newRow("30 lines") << "open_30_lines.tnf" << kExampleFields << " " << 30;
    QTest::newRow("no end") << "open_no_end.tnf" << kExampleFields
                            << kExampleOpened + "A\t2\r\n" << 38;
    QTest::newRow("end before 32")
        << "open_early_end.tnf" << kExampleFields
        << " Note\tDuration\r\nD\t1\r\nE\t2\r\nG\t1\r\n^C\t4\r\n" << 38;
    QTest::newRow("listing line end") << "open_listing_end.tnf" << kExampleFields
                                      << " Note\tDuration\r\nC\t1\r\nEnd\t1\r\n" << 40;
    QStringList trimmed = kExampleFields;
    trimmed[1] = "\t4/4";
    trimmed[2] = "Major\t";
    QTest::newRow("blanks and TABs") << "open_blanks_tabs.tnf" << trimmed
                                     << " Note\tDuration\r\n\tC\t1\r\n\t\r\nG\t1\r\n^C\t4\r\n"
                                     << 38;
    QTest::newRow("CR only") << "open_cr_only.tnf" << kExampleFields << kExampleOpened << 38;
    QTest::newRow("LF only") << "open_lf_only.tnf" << kOldFields << kOldListing << 1;
    QStringList odd = kExampleFields;
    odd[0] = nul + nul;
    odd[2] = QString::fromUtf16(u"Maj\u0081or\u00ff");
    odd[5] = nul;
    QTest::newRow("NUL and invalid bytes")
        << "open_nul_invalid.tnf" << odd
        << " Note\tDuration\r\n" + nul + QString::fromUtf16(u"C\t1\u009d\r\n\u008d\u008f\u0090\u20ac")
               + "\r\nG\t1\r\n^C\t4\r\n"
        << 38;
    // Paths that start with '/' are used as given, so /dev/zero is opened directly. "." goes
    // through dataPath, which names the data folder itself.
    QTest::newRow("missing") << "no_such_file.tnf" << kOldFields << kOldListing << -1;
    QTest::newRow("a folder") << "." << kOldFields << kOldListing << -1;
    QTest::newRow("a device") << "/dev/zero" << kOldFields << kOldListing << -1;
}

void TestMelodyFile::openBadFiles()
{
    QFETCH(QString, file);
    QFETCH(QStringList, fields);
    QFETCH(QString, listing);
    QFETCH(int, lineCount);
    MainState state = stateWithOldTexts();
    // Data file names are resolved under the test data folder, and absolute paths are passed
    // through unchanged.
    m_platform.openAnswers = {file.startsWith('/') ? file : dataPath(file)};
    openMelody(state, m_platform);
    QCOMPARE(displayFields(state), fields);
    QCOMPARE(state.melodyListing.text(), listing);
    QCOMPARE(state.openedLines.size(), lineCount < 0 ? 1 : lineCount);
    if (lineCount < 0)
        QCOMPARE(state.openedLines, QStringList{"old"});

    // A second empty file after this one changes nothing more.
    m_platform.openAnswers = {dataPath("open_empty.tnf")};
    // An empty file opened afterwards must keep the fields and the listing, but it still empties
    // openedLines.
    openMelody(state, m_platform);
    QCOMPARE(displayFields(state), fields);
    QCOMPARE(state.melodyListing.text(), listing);
    QVERIFY(state.openedLines.isEmpty());
}

void TestMelodyFile::openThenSaveKeepsEveryByte()
{
    MainState state;
    m_platform.openAnswers = {dataPath("open_nul_invalid.tnf")};
    openMelody(state, m_platform);
    m_platform.saveAnswers = {path("odd.tnf")};
    saveMelodyAs(state, m_platform);
    const QByteArray saved = readBytes(path("odd.tnf"));
    // The explicit lengths are needed because these literals contain NUL bytes, and a plain char
    // pointer would end at the first one.
    QVERIFY(saved.contains(QByteArray("\r\n\0\0\r\n", 6)));
    QVERIFY(saved.contains("\r\nMaj\x81or\xff\r\n"));
    QVERIFY(saved.contains(QByteArray("\r\n\0C\t1\x9d\r\n\x8d\x8f\x90\x80\r\n", 15)));
}

void TestMelodyFile::openHugeFile_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("10 million short lines") << QByteArray("\r\n");
    QTest::newRow("one 50 MB line") << QByteArray("\n");
}

void TestMelodyFile::openHugeFile()
{
    QFETCH(QByteArray, lineEnd);
    // 50 MiB is 52,428,800 bytes. With CR LF, each 5-byte "\r\nG\t1" entry adds a line, giving
    // about 10,485,760 lines. With LF only, there is no CR LF, so the whole file is a single line
    // of about 52,428,800 bytes. The two expected reasons start with these numbers.
    const qsizetype size = 50 * 1024 * 1024;
    QByteArray bytes = readBytes(dataPath("melody_example.tnf"));
    // Removes "end" with its CR LF (5 bytes) and the CR LF before it (2 bytes), so the entries are
    // appended right after the last listing line.
    bytes.chop(5 + 2);  // "end" CR LF and the last entry's CR LF
    bytes.replace("\r\n", lineEnd);
    // Reserving the full size up front avoids repeated reallocation while the loop grows the
    // buffer to 50 MiB.
    bytes.reserve(size + 16);
    const QByteArray entry = lineEnd + "G\t1";
    while (bytes.size() < size)
        bytes += entry;
    bytes += lineEnd + "end" + lineEnd;
    QVERIFY(writeBytes(path("huge.tnf"), bytes));
    // The buffer is freed before the Open, so the test does not hold two copies of 50 MiB.
    bytes.clear();

    // Far beyond what the window can show: refused, and nothing changes.
    MainState state = stateWithOldTexts();
    m_platform.openAnswers = {path("huge.tnf")};
    openMelody(state, m_platform);
    QCOMPARE(displayFields(state), kOldFields);
    QCOMPARE(state.melodyListing.text(), kOldListing);
    QCOMPARE(state.openedLines, QStringList{"old"});
    QCOMPARE(m_platform.failures.size(), 1);
    QCOMPARE(m_platform.failures.at(0).file, path("huge.tnf"));
    // VERIFY2 prints the actual reason when the prefix does not match.
    QVERIFY2(m_platform.failures.at(0).reason.startsWith(
                 lineEnd == "\r\n" ? "The listing is too long to show: 10,485,"
                                    : "The file is too long to open: a line of 52,428,"),
             qPrintable(m_platform.failures.at(0).reason));
}

void TestMelodyFile::windows1252SurvivesSaveAndOpen()
{
    MainState state = exampleState();
    // Mixes characters that Windows-1252 has with two that it lacks: the music note and a
    // character outside the BMP.
    state.melodyListing.setText(QString::fromUtf16(
        u"Note\tDuration\r\nCaf\u00e9\t1\r\n\u00fcber\t2\r\n\u20ac\u0160\u00ff\t4\r\n"
        u"\u266a\t1\r\n\U0001F3B5\t1"));
    m_platform.saveAnswers = {path("cp1252.tnf")};
    saveMelodyAs(state, m_platform);
    const QByteArray saved = readBytes(path("cp1252.tnf"));
    // The literal is split after "\xfc" so that the hex escape does not take in the following
    // "be". Characters missing from Windows-1252 are saved as '?', one for each character,
    // including the surrogate pair.
    QVERIFY(saved.contains("\r\nCaf\xe9\t1\r\n\xfc" "ber\t2\r\n\x80\x8a\xff\t4\r\n?\t1\r\n?\t1\r\nend"));

    m_platform.openAnswers = {path("cp1252.tnf")};
    openMelody(state, m_platform);
    // Reading back gives the same characters, a leading blank before the header and a trailing CR
    // LF. The two '?' stay as '?'.
    QCOMPARE(state.melodyListing.text(),
             QString::fromUtf16(u" Note\tDuration\r\nCaf\u00e9\t1\r\n\u00fcber\t2\r\n"
                                u"\u20ac\u0160\u00ff\t4\r\n?\t1\r\n?\t1\r\n"));
}

// QTEST_GUILESS_MAIN needs no widgets, because these tests drive the file functions on a MainState
// directly.
QTEST_GUILESS_MAIN(TestMelodyFile)
#include "test_melody_file.moc"
