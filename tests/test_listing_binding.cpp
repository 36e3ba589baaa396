// SPDX-License-Identifier: GPL-3.0-or-later
// The listing across the boundary between the state (CR LF line ends) and
// the text box (paragraphs): every character but a converted line end
// comes back as it was.
#include "core/listing.h"

#include <QTest>
#include <QTextDocument>

class TestListingBinding : public QObject {
    Q_OBJECT
private slots:
    void lineEnds_data();
    void lineEnds();
};

void TestListingBinding::lineEnds_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("inserted");  // what goes into the text box
    QTest::addColumn<QString>("raw");       // what the box then holds, by toRawText
    QTest::addColumn<bool>("roundTrip");    // whether the box's text gives the state back
    const QString para(QChar::ParagraphSeparator);
    const QString line(QChar::LineSeparator);
    QTest::newRow("empty") << "" << "" << "" << true;
    QTest::newRow("initial listing") << "Note\tDuration\r\n" << "Note\tDuration\n"
                                     << "Note\tDuration" + para << true;
    QTest::newRow("entries") << "Note\tDuration\r\nC\t1\r\n^C\t4" << "Note\tDuration\nC\t1\n^C\t4"
                             << "Note\tDuration" + para + "C\t1" + para + "^C\t4" << true;
    QTest::newRow("empty lines") << "\r\n\r\nx\t2\r\n" << "\n\nx\t2\n" << para + para + "x\t2" + para
                                 << true;
    QTest::newRow("lone LF from an opened file") << " a\nb\r\n" << " a" + line + "b\n"
                                                 << " a" + line + "b" + para << true;
    QTest::newRow("CR before CR LF") << "a\r\r\nb" << "a\r\nb" << "a" + para + "b" << false;
    QTest::newRow("no-break space and other blanks")
        << QString("a\u00a0b\tc\u00ad \u2007") << QString("a\u00a0b\tc\u00ad \u2007")
        << QString("a\u00a0b\tc\u00ad \u2007") << true;
}

void TestListingBinding::lineEnds()
{
    QFETCH(QString, state);
    QFETCH(QString, inserted);
    QFETCH(QString, raw);
    QFETCH(bool, roundTrip);
    QCOMPARE(listing::toDocument(state), inserted);
    QTextDocument document;
    document.setPlainText(inserted);
    QCOMPARE(document.toRawText(), raw);
    QCOMPARE(listing::fromDocument(raw) == state, roundTrip);
}

QTEST_MAIN(TestListingBinding)
#include "test_listing_binding.moc"
