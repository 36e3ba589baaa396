// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/code_page.h"
#include "record/line_reader.h"
#include "record/text_file.h"
#include "support/device_nodes.h"
#include "testsupport/split_lines.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <future>

#include <fcntl.h>
#include <unistd.h>

// Each slot below ending in _data fills the rows that QtTest then runs through the slot of the
// same name without the suffix.
class TestTextFile : public QObject {
    Q_OBJECT

private slots:
    void everyByteSurvivesDecodeAndEncode();
    void knownCharacters_data();
    void knownCharacters();
    void agreesWithQtsConverter();
    void lines_data();
    void lines();
    void readRefusesWhatItCannotUse();
    void writeReplacesTheWholeFile();
    void aPipeIsRefusedWithoutWaiting();
    void longNamesAreReplacedToo_data();
    void longNamesAreReplacedToo();
    void savesReplaceOnlyRegularFiles_data();
    void savesReplaceOnlyRegularFiles();
};

void TestTextFile::everyByteSurvivesDecodeAndEncode()
{
    // All 256 byte values in order, so the round trip below covers the whole code page in one
    // pass.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // One character per byte: 256 bytes must give exactly 256 characters, and none of them may be
    // the replacement character.
    const QString text = codepage::decode(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(codepage::encode(text), all);
    QVERIFY(!text.contains(QChar(QChar::ReplacementCharacter)));
}

void TestTextFile::knownCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << "Note\tDuration" << QByteArray("Note\tDuration");
    QTest::newRow("Latin-1 letters") << QString::fromUtf16(u"\u00e9\u00fc\u00ff\u00a0")
                                     << QByteArray("\xe9\xfc\xff\xa0");
    QTest::newRow("0x80 to 0x9F") << QString::fromUtf16(u"\u20ac\u201a\u0160\u2122\u0178")
                                  << QByteArray("\x80\x82\x8a\x99\x9f");
    // Control characters whose byte stands for a printed character.
    QTest::newRow("C1 controls") << QString::fromUtf16(u"\u0080\u009f") << QByteArray("??");
    QTest::newRow("outside the code page") << QString::fromUtf16(u"\u266a\u0100\u4e2d")
                                           << QByteArray("???");
    QTest::newRow("surrogate pair is one character")
        << QString::fromUtf16(u"a\U0001F3B5b") << QByteArray("a?b");
    QTest::newRow("lone surrogates") << QString::fromUtf16(u"\xd800x\xdc00")
                                     << QByteArray("?x?");
    QTest::newRow("NUL") << QString(2, QChar(0)) << QByteArray(2, '\0');
}

void TestTextFile::knownCharacters()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(codepage::encode(text), bytes);
    // A "?" in the expected bytes marks a character that cannot be encoded, so decoding cannot
    // bring the text back; only the other rows are checked in both directions, NUL included.
    if (!bytes.contains('?'))
        QCOMPARE(codepage::decode(bytes), text);
}

// Our table against Qt's own converter, byte by byte, where this Qt has one.
// They differ only in what an unencodable character becomes ("?" against
// SUB), which the cases above cover.
void TestTextFile::agreesWithQtsConverter()
{
    QStringDecoder qtDecoder("windows-1252");
    QStringEncoder qtEncoder("windows-1252");
    if (!qtDecoder.isValid() || !qtEncoder.isValid())
        QSKIP("This Qt has no windows-1252 converter (built without ICU)");
    // One byte at a time: each byte's decoding, and the encoding of that decoded character, must
    // equal what Qt's converter gives for the same single byte.
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString ours = codepage::decode(byte);
        QCOMPARE(ours, QString(qtDecoder.decode(byte)));
        QCOMPARE(codepage::encode(ours), QByteArray(qtEncoder.encode(ours)));
    }
}

void TestTextFile::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");
    using L = QList<QByteArray>;
    // Lines end at CR LF or at a CR alone, while a LF alone stays inside the line's text; a final
    // line end adds no empty line, and no bytes give no lines.
    QTest::newRow("empty") << QByteArray() << L{};
    QTest::newRow("no line end") << QByteArray("a") << L{"a"};
    QTest::newRow("CR LF after the last line") << QByteArray("a\r\nb\r\n") << L{"a", "b"};
    QTest::newRow("only CR LF") << QByteArray("\r\n") << L{""};
    QTest::newRow("empty lines") << QByteArray("\r\n\r\nx") << L{"", "", "x"};
    QTest::newRow("CR alone ends a line") << QByteArray("a\rb\r") << L{"a", "b"};
    QTest::newRow("LF alone stays") << QByteArray("a\nb\r\nc\n") << L{"a\nb", "c\n"};
    // The LF stays in "a\n" and the CR after it ends that line.
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << L{"a\n", "b"};
    // The first CR ends "a", then the CR LF that follows ends an empty line.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << L{"a", "", "b"};
    // The explicit length of 5 keeps the bytes after the NUL.
    QTest::newRow("NUL inside") << QByteArray("a\0b\r\n", 5) << L{QByteArray("a\0b", 3)};
}

void TestTextFile::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, lines);
    QList<QByteArray> got;
    // splitLines yields views, which are copied into owning arrays so that they can be compared
    // with the expected list.
    for (QByteArrayView line : splitLines(bytes))
        got.append(line.toByteArray());
    QCOMPARE(got, lines);
}

void TestTextFile::readRefusesWhatItCannotUse()
{
    QTemporaryDir dir;
    // A folder and a missing name are refused, and so is /dev/zero, which is no regular file and
    // never reaches an end.
    QVERIFY(!textfile::readWholeFile(dir.path()));
    QVERIFY(!textfile::readWholeFile(dir.filePath("missing")));
    QVERIFY(!textfile::readWholeFile(QStringLiteral("/dev/zero")));
    // Files under /proc say they are empty but are not.
    const auto proc = textfile::readWholeFile(QStringLiteral("/proc/self/status"));
    // The content has to be read to its end and not cut at the reported size, or "Name:" would be
    // missing.
    QVERIFY(proc && proc->contains("Name:"));

    // Too large to be a melody: refused before anything is read. The file
    // is sparse, so it takes no room on disk.
    QFile huge(dir.filePath("huge"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // One byte over the limit is enough for the file to be refused.
    QVERIFY(huge.resize(textfile::kMaxFileSize + 1));
    huge.close();
    QVERIFY(!textfile::readWholeFile(huge.fileName()));
}

void TestTextFile::writeReplacesTheWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    QVERIFY(textfile::writeWholeFile(path, "a long first content"));
    // Shorter content written over longer content must leave nothing of the old tail, so the read
    // gives exactly "short".
    QVERIFY(textfile::writeWholeFile(path, "short"));
    QCOMPARE(*textfile::readWholeFile(path), QByteArray("short"));
    // Empty content still leaves a file that reads back as empty, not a missing one.
    QVERIFY(textfile::writeWholeFile(path, QByteArray()));
    QCOMPARE(*textfile::readWholeFile(path), QByteArray());
    QVERIFY(textfile::canCreate(dir.filePath("new.txt")));
    // canCreate only checks; it makes no file.
    QVERIFY(!QFile::exists(dir.filePath("new.txt")));
}

// A pipe has no writer, so a blocking open would wait for ever.
void TestTextFile::aPipeIsRefusedWithoutWaiting()
{
    QTemporaryDir dir;
    // The encoded local name is needed for the POSIX calls on the pipe.
    const QByteArray pipe = QFile::encodeName(dir.filePath("pipe"));
    QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);
    QString reason;
    // The read runs on a thread of its own, so a blocking open cannot hang the test; the lambda's
    // references stay valid because every path waits on the future before returning.
    auto reading = std::async(std::launch::async, [&dir, &reason] {
        return textfile::readWholeFile(dir.filePath("pipe"), &reason).has_value();
    });
    // Five seconds is the limit for the refusal to come.
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Give the read its writer, so that the test can end.
        const int writer = ::open(pipe.constData(), O_WRONLY);
        ::close(writer);
        reading.wait();
        QFAIL("reading a pipe waited for a writer");
    }
    QVERIFY(!reading.get());
    // Only a refusal because of the entry's type is counted, not any other failure.
    QCOMPARE(reason, textfile::notRegularFile());
}

void TestTextFile::longNamesAreReplacedToo_data()
{
    QTest::addColumn<int>("length");
    // Seven rows, one for each length from 249 to 255 bytes.
    for (int length = 249; length <= 255; ++length)
        QTest::addRow("%d bytes", length) << length;
}

// The longest names a folder takes: a temporary name made from the file's
// own would be too long.
void TestTextFile::longNamesAreReplacedToo()
{
    QFETCH(int, length);
    QTemporaryDir dir;
    // The name is ASCII, so characters equal bytes: for 255, 251 letters n plus ".tnf" make
    // exactly 255.
    const QString path = dir.filePath(QString(length - 4, u'n') + QStringLiteral(".tnf"));
    // The first round creates the file and the second replaces it under the same long name.
    for (const QByteArray &content : {QByteArray("first"), QByteArray("second")}) {
        QString reason;
        QVERIFY2(textfile::canCreate(path, &reason), qPrintable(reason));
        QVERIFY2(textfile::writeWholeFile(path, content, &reason), qPrintable(reason));
        QCOMPARE(*textfile::readWholeFile(path), content);
    }
    QVERIFY(textfile::replaceEntry(path, "third"));
    QCOMPARE(*textfile::readWholeFile(path), QByteArray("third"));
    // A single entry means that no temporary file was left beside the replaced one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

void TestTextFile::savesReplaceOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("null device") << "null";
    QTest::newRow("full device") << "full";
    QTest::newRow("link to a FIFO") << "link to fifo";
    QTest::newRow("link to a device") << "link to null";
}

// Neither the check before Save As nor the write itself puts a file in the
// place of a pipe or device, or writes into it.
void TestTextFile::savesReplaceOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString entry = dir.filePath("entry");
    // endsWith("fifo") also takes "link to fifo"; every other kind is a device, kFull only for
    // "full" and kNull otherwise.
    if (kind.endsWith("fifo"))
        QVERIFY(::mkfifo(QFile::encodeName(entry).constData(), 0600) == 0);
    else
        QVERIFY2(devicenodes::make(entry, kind == "full" ? devicenodes::kFull : devicenodes::kNull),
                 "making a device takes root");
    QString path = entry;
    if (kind.startsWith("link")) {
        path = dir.filePath("link");
        // With a link, the calls get the link's path and must find out what the link points to.
        QVERIFY(QFile::link(entry, path));
    }
    QString reason;
    QVERIFY(!textfile::canCreate(path, &reason));
    QCOMPARE(reason, textfile::notRegularFile());
    // Cleared, so that the next comparison shows writeWholeFile set the reason itself.
    reason.clear();
    QVERIFY(!textfile::writeWholeFile(path, "melody", &reason));
    QCOMPARE(reason, textfile::notRegularFile());
    // The entry is still of its first kind, so it was not replaced by a regular file.
    if (kind.endsWith("fifo"))
        QVERIFY(devicenodes::isFifo(entry));
    else
        QVERIFY(devicenodes::is(entry, kind == "full" ? devicenodes::kFull : devicenodes::kNull));
    // Two entries with a link (the link and its target) and one otherwise, so nothing new was left
    // in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
             kind.startsWith("link") ? 2 : 1);
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "test_text_file.moc"
