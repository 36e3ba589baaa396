// The listing's line ends across the boundary between the state (CR LF) and
// the text box (LF).
#include "view_helpers.h"

#include <QTest>

class TestListingBinding : public QObject {
    Q_OBJECT
private slots:
    void lineEnds_data();
    void lineEnds();
};

void TestListingBinding::lineEnds_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("roundTrip");  // whether the shown text gives the state back
    QTest::newRow("empty") << "" << "" << true;
    QTest::newRow("initial listing") << "Note\tDuration\r\n" << "Note\tDuration\n" << true;
    QTest::newRow("entries") << "Note\tDuration\r\nC\t1\r\n^C\t4" << "Note\tDuration\nC\t1\n^C\t4"
                             << true;
    QTest::newRow("empty lines") << "\r\n\r\nx\t2\r\n" << "\n\nx\t2\n" << true;
    QTest::newRow("lone LF from an opened file") << " a\nb\r\n" << " a\nb\n" << false;
    QTest::newRow("CR before CR LF") << "a\r\r\nb" << "a\r\nb" << true;
    QTest::newRow("CR at the end") << "a\r" << "a\r" << true;
}

void TestListingBinding::lineEnds()
{
    QFETCH(QString, state);
    QFETCH(QString, shown);
    QFETCH(bool, roundTrip);
    QCOMPARE(view::withLf(state), shown);
    QCOMPARE(view::withCrLf(shown) == state, roundTrip);
}

QTEST_APPLESS_MAIN(TestListingBinding)
#include "test_listing_binding.moc"
