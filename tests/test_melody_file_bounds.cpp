// SPDX-License-Identifier: GPL-3.0-or-later
// Open takes a listing up to its bounds in lines, bytes and the length of one
// line, and refuses a file beyond any of them before it changes anything.
// The files are made here, just under and just over each bound.
#include "files/file_menu.h"
#include "record/melody_file_bounds.h"
#include "record/record_layout.h"
#include "state/main_state.h"
#include "testsupport/fake_platform.h"
#include "testsupport/melody_fixtures.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace fixtures;
using namespace openbounds;

namespace {

qsizetype crlfCount(const QByteArray &bytes)
{
    return bytes.count("\r\n");
}

QString number(qsizetype value)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(value));
}

// A listing of count lines: the header, then short entries.
QByteArray listingOfLines(qsizetype count)
{
    QByteArray listing = "Note\tDuration";
    listing.reserve(count * 5 + 16);
    for (qsizetype i = 1; i < count; ++i)
        listing += "\r\nC\t1";
    return listing;
}

// Lines of 1,022 letters and a shorter last one, so that with their CR LF
// they come to bytes exactly (at least two).
QByteArray linesOfBytes(qsizetype bytes)
{
    constexpr qsizetype kLine = 1022;
    QByteArray text;
    text.reserve(bytes);
    while (bytes > 0) {
        // The last line takes the rest; the one before it leaves room for one.
        qsizetype line = bytes - 2;
        if (line > kLine)
            line = bytes - (kLine + 2) >= 2 ? kLine : kLine - 2;
        if (!text.isEmpty())
            text += "\r\n";
        text += QByteArray(line, 'b');
        bytes -= line + 2;
    }
    return text;
}

// The example record with its listing replaced, and more after its "end".
QByteArray record(const QByteArray &listing, const QByteArray &afterEnd = {})
{
    return recordWithListing(listing) + afterEnd;
}

// Lines after "end" that bring the whole file to lines lines.
QByteArray afterEndForLines(qsizetype lines)
{
    const qsizetype exampleLines = crlfCount(record(kExampleListing.toLatin1()));
    QByteArray after;
    for (qsizetype i = exampleLines; i < lines; ++i)
        after += "z\r\n";
    return after;
}

QString listingTooLong(const QString &measure, qsizetype value, qsizetype limit)
{
    return QStringLiteral("The listing is too long to show: %1 (the limit is %2)")
        .arg(measure.arg(number(value)), number(limit));
}

QString fileTooLong(const QString &measure, qsizetype value, qsizetype limit)
{
    return QStringLiteral("The file is too long to open: %1 (the limit is %2)")
        .arg(measure.arg(number(value)), number(limit));
}

}  // namespace

class TestMelodyFileBounds : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void openStopsAtEachBound_data();
    void openStopsAtEachBound();

private:
    QTemporaryDir m_dir;
};

void TestMelodyFileBounds::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestMelodyFileBounds::openStopsAtEachBound_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("refusal");  // empty: the file opens

    const QByteArray example = kExampleListing.toLatin1();
    const QString lines = QStringLiteral("%1 lines");
    const QString bytes = QStringLiteral("%1 bytes");
    const QString line = QStringLiteral("a line of %1 bytes");

    QTest::newRow("listing lines, at the bound") << record(listingOfLines(kMaxListingLines)) << QString();
    QTest::newRow("listing lines, one over")
        << record(listingOfLines(kMaxListingLines + 1))
        << listingTooLong(lines, kMaxListingLines + 1, kMaxListingLines);
    QTest::newRow("listing lines, no end, one over")
        << recordWithListing(listingOfLines(kMaxListingLines + 1)).chopped(5)  // "end" cut off
        << listingTooLong(lines, kMaxListingLines + 1, kMaxListingLines);

    QTest::newRow("listing bytes, at the bound") << record(linesOfBytes(kMaxListingBytes)) << QString();
    QTest::newRow("listing bytes, one over")
        << record(linesOfBytes(kMaxListingBytes + 1))
        << listingTooLong(bytes, kMaxListingBytes + 1, kMaxListingBytes);

    const QByteArray longest(kMaxLineBytes, 'a');
    QTest::newRow("one unbroken line, at the bound")
        << record("Note\tDuration\r\n" + longest + "\r\nC\t1") << QString();
    QTest::newRow("one unbroken line, one over")
        << record("Note\tDuration\r\n" + longest + "a\r\nC\t1")
        << listingTooLong(line, kMaxLineBytes + 1, kMaxLineBytes);
    QTest::newRow("a long line of words, one over")
        << record("Note\tDuration\r\n" + QByteArray("C\t1 ").repeated(kMaxLineBytes / 4) + "a")
        << listingTooLong(line, kMaxLineBytes + 1, kMaxLineBytes);
    QByteArray longField = record(example);
    longField.replace("\r\nMajor\r\n", "\r\n" + QByteArray(kMaxLineBytes + 1, 'M') + "\r\n");
    QTest::newRow("a field's line, one over")
        << longField << fileTooLong(line, kMaxLineBytes + 1, kMaxLineBytes);

    QTest::newRow("file lines after the end, at the bound")
        << record(example, afterEndForLines(kMaxFileLines)) << QString();
    QTest::newRow("file lines after the end, one over")
        << record(example, afterEndForLines(kMaxFileLines + 1))
        << fileTooLong(lines, kMaxFileLines + 1, kMaxFileLines);
    const qsizetype exampleBytes = record(example).size();
    QTest::newRow("file bytes after the end, at the bound")
        << record(example, linesOfBytes(kMaxFileBytes - exampleBytes) + "\r\n") << QString();
    QTest::newRow("file bytes after the end, one over")
        << record(example, linesOfBytes(kMaxFileBytes - exampleBytes + 1) + "\r\n")
        << fileTooLong(bytes, kMaxFileBytes + 1, kMaxFileBytes);
}

void TestMelodyFileBounds::openStopsAtEachBound()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, refusal);
    const QString path = m_dir.filePath(QStringLiteral("big.tnf"));
    QVERIFY(writeBytes(path, file));

    MainState state;
    setDisplayFields(state, QStringList(13, QStringLiteral("earlier")));
    state.melodyListing.setText(QStringLiteral("earlier listing"));
    state.openedLines = {QStringLiteral("earlier")};
    FakePlatform platform;
    platform.openAnswers = {path};
    openMelody(state, platform);

    if (!refusal.isEmpty()) {
        QCOMPARE(platform.failures.size(), 1);
        QCOMPARE(platform.failures.at(0).file, path);
        QCOMPARE(platform.failures.at(0).reason, refusal);
        QCOMPARE(displayFields(state), QStringList(13, QStringLiteral("earlier")));
        QCOMPARE(state.melodyListing.text(), QStringLiteral("earlier listing"));
        QCOMPARE(state.openedLines, QStringList{QStringLiteral("earlier")});
        return;
    }
    QCOMPARE(platform.failures.size(), 0);
    QCOMPARE(displayFields(state), kExampleFields);
    // The listing as Open builds it: a blank, then every line up to "end",
    // each with CR LF.
    QString listing = QStringLiteral(" ");
    for (qsizetype k = recordlayout::kFirstListingLine; k < state.openedLines.size(); ++k) {
        if (state.openedLines.at(k) == QStringLiteral("end"))
            break;
        listing += state.openedLines.at(k) + QStringLiteral("\r\n");
    }
    QCOMPARE(state.melodyListing.text().size(), listing.size());
    QVERIFY(state.melodyListing.text() == listing);
    QCOMPARE(state.openedLines.size(), crlfCount(file) + (file.endsWith("\r\n") ? 0 : 1));
}

QTEST_GUILESS_MAIN(TestMelodyFileBounds)
#include "test_melody_file_bounds.moc"
