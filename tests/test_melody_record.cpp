// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/melody_record.h"

#include <QFile>
#include <QTest>

namespace {

// A record as 14 texts: the 13 above the listing in the file's order, then
// the listing.
MelodyRecord recordOf(const QStringList &texts)
{
    MelodyRecord record{texts.value(0), texts.value(1), texts.value(2), texts.value(3), texts.value(4), {},
                        texts.value(13)};
    for (int i = 0; i < 8; ++i)
        record.degreeNames[i] = texts.value(5 + i);
    return record;
}

QStringList textsOf(const MelodyRecord &record)
{
    QStringList texts = {record.loopLength, record.timeSignature, record.mode, record.key, record.keyHead};
    for (const QString &name : record.degreeNames)
        texts.append(name);
    texts.append(record.listing);
    return texts;
}

const QStringList kWorked = {"4", "4/4", "Major", "C", "C", "C", "D", "E", "F", "G", "A", "B", "C",
                             "Note\tDuration\r\nC\t1\r\nE\t2\r\nG\t1\r\n^C\t4"};
// What a reader left alone shows up as these.
const QStringList kEarlier = {"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9", "e10", "e11", "e12",
                              "earlier listing"};

QByteArray workedFile()
{
    QFile file(QStringLiteral(TUNOVO_TEST_DATA "/melody_example.tnf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The worked file cut after its first count lines, each ended by ending.
QByteArray firstLines(int count, const QByteArray &ending)
{
    const QList<QByteArray> lines = workedFile().split('\n');
    QByteArray bytes;
    for (int i = 0; i < count && i < lines.size(); ++i)
        bytes += lines.at(i).chopped(1) + ending;
    return bytes;
}

}  // namespace

class TestMelodyRecord : public QObject {
    Q_OBJECT

private slots:
    void writesTheWorkedFile();
    void readsTheWorkedFile();
    void writtenRecordsReadBack_data();
    void writtenRecordsReadBack();
    void shortFilesKeepWhatTheyDoNotReach_data();
    void shortFilesKeepWhatTheyDoNotReach();
};

void TestMelodyRecord::writesTheWorkedFile()
{
    const QByteArray expected = workedFile();
    QCOMPARE(expected.size(), 385);
    QCOMPARE(writeMelodyRecord(recordOf(kWorked)), expected);
}

void TestMelodyRecord::readsTheWorkedFile()
{
    const OpenedRecord opened = readMelodyRecord(workedFile(), recordOf(kEarlier));
    QVERIFY(opened.holdsListing);
    QCOMPARE(opened.lines.size(), 38);
    QCOMPARE(opened.lines.at(0), QString());  // the line's blank is trimmed away
    QCOMPARE(opened.lines.at(37), QStringLiteral("end"));
    QStringList expected = kWorked;
    expected[13] = QStringLiteral(" Note\tDuration\r\nC\t1\r\nE\t2\r\nG\t1\r\n^C\t4\r\n");
    QCOMPARE(textsOf(opened.record), expected);
}

void TestMelodyRecord::writtenRecordsReadBack_data()
{
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("read");

    const auto texts = [](const QString &above, const QString &listing) {
        return QStringList(13, above) << listing;
    };
    // The listing comes back behind a blank, with CR LF after its last line.
    QTest::newRow("empty texts") << texts("", "") << texts("", " \r\n");
    QTest::newRow("the listing's header alone")
        << texts("x", "Note\tDuration\r\n") << texts("x", " Note\tDuration\r\n\r\n");
    QTest::newRow("every character of the code page")
        << texts("C#/Db \u00e9\u20ac\u00ff\u0081", "\u00e9\t\u20ac")
        << texts("C#/Db \u00e9\u20ac\u00ff\u0081", " \u00e9\t\u20ac\r\n");
    QTest::newRow("outside the code page: a question mark")
        << texts("\u266a", "\u266a\t1") << texts("?", " ?\t1\r\n");
    QTest::newRow("blanks around a line are lost, tabs stay")
        << texts("  G  ", "  A\t1  \r\n\tB\t2\t") << texts("G", " A\t1\r\n\tB\t2\t\r\n");
    QTest::newRow("a LF alone stays inside its line")
        << texts("a\nb", "c\nd\t1") << texts("a\nb", " c\nd\t1\r\n");
    QTest::newRow("a line \"end\" ends the listing")
        << texts("end", "C\t1\r\n  end \r\nD\t1") << texts("end", " C\t1\r\n");
}

void TestMelodyRecord::writtenRecordsReadBack()
{
    QFETCH(QStringList, written);
    QFETCH(QStringList, read);
    const OpenedRecord opened = readMelodyRecord(writeMelodyRecord(recordOf(written)), recordOf(kEarlier));
    QVERIFY(opened.holdsListing);
    QCOMPARE(textsOf(opened.record), read);
}

void TestMelodyRecord::shortFilesKeepWhatTheyDoNotReach_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("textsRead");  // of the 13 above the listing
    QTest::addColumn<QString>("listing");  // empty: the earlier one stays

    const QByteArray crLf = "\r\n";
    QTest::newRow("empty") << QByteArray() << 0 << 0 << QString();
    QTest::newRow("a single line end") << QByteArray("\r\n") << 1 << 0 << QString();
    QTest::newRow("4 lines") << firstLines(4, crLf) << 4 << 0 << QString();
    QTest::newRow("5 lines") << firstLines(5, crLf) << 5 << 1 << QString();
    QTest::newRow("the last line without its end") << firstLines(5, crLf).chopped(2) << 5 << 1 << QString();
    QTest::newRow("21 lines") << firstLines(21, crLf) << 21 << 5 << QString();
    QTest::newRow("28 lines") << firstLines(28, crLf) << 28 << 12 << QString();
    QTest::newRow("29 lines: no heading, an empty listing") << firstLines(29, crLf) << 29 << 13 << " ";
    QTest::newRow("33 lines") << firstLines(33, crLf) << 33 << 13 << " Note\tDuration\r\n";
    QTest::newRow("CR alone ends lines too") << firstLines(33, "\r") << 33 << 13 << " Note\tDuration\r\n";
    QTest::newRow("LF alone ends none") << firstLines(38, "\n") << 1 << 0 << QString();
    QTest::newRow("no line \"end\"")
        << firstLines(35, crLf) << 35 << 13 << " Note\tDuration\r\nC\t1\r\nE\t2\r\n";
}

void TestMelodyRecord::shortFilesKeepWhatTheyDoNotReach()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lineCount);
    QFETCH(int, textsRead);
    QFETCH(QString, listing);
    const OpenedRecord opened = readMelodyRecord(bytes, recordOf(kEarlier));
    QCOMPARE(opened.lines.size(), lineCount);
    QStringList expected = kWorked.mid(0, textsRead) + kEarlier.mid(textsRead);
    QCOMPARE(opened.holdsListing, !listing.isEmpty());
    if (opened.holdsListing)
        expected[13] = listing;
    QCOMPARE(textsOf(opened.record), expected);
}

QTEST_GUILESS_MAIN(TestMelodyRecord)
#include "test_melody_record.moc"
