// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/random.h"
#include "state/main_state.h"
#include "state/random_draw.h"
#include "testsupport/fake_platform.h"

#include <QTest>

#include <cmath>
#include <vector>

class TestRandom : public QObject {
    Q_OBJECT

private slots:
    void drawsAreUniform_data();
    void drawsAreUniform();
    void frozenClockStillVaries();
    void drawsAtAFrozenClock_data();
    void drawsAtAFrozenClock();
    void sameReadingContinuesTheSequence();
};

void TestRandom::drawsAreUniform_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("clockStep");
    for (int n : {1, 3, 7, 9, 12, 16}) {
        QTest::addRow("n=%d, moving clock", n) << n << 0.001;
        QTest::addRow("n=%d, frozen clock", n) << n << 0.0;
    }
}

// Every value 0 .. n-1 comes up about 1/n of the time and n never. The bound
// is five standard deviations: a fair generator passes, a biased or stuck one
// (or an off-by-one in the scaling) does not.
void TestRandom::drawsAreUniform()
{
    QFETCH(int, n);
    QFETCH(double, clockStep);
    FakePlatform platform;
    platform.clockStep = clockStep;
    MainState state;

    const int draws = 20000 * n;
    std::vector<int> counts(n, 0);
    for (int i = 0; i < draws; ++i) {
        const qint16 draw = drawRandom(state, platform, qint16(n));
        QVERIFY2(draw >= 0 && draw < n, qPrintable(QString::number(draw)));
        ++counts[draw];
    }
    const double p = 1.0 / n;
    const double expected = draws * p;
    const double bound = 5 * std::sqrt(draws * p * (1 - p)) + 1;
    for (int value = 0; value < n; ++value)
        QVERIFY2(std::abs(counts[value] - expected) <= bound,
                 qPrintable(QStringLiteral("value %1 came %2 times, expected %3")
                                .arg(value).arg(counts[value]).arg(expected)));
}

void TestRandom::frozenClockStillVaries()
{
    FakePlatform platform;  // the clock never moves
    MainState state;
    QSet<qint16> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(drawRandom(state, platform, 9));
    }
    QCOMPARE(seen.size(), 9);
}

void TestRandom::drawsAtAFrozenClock_data()
{
    QTest::addColumn<double>("clock");
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("draws");
    // Worked out once from the generator's algorithm (the clock reading's
    // bits mixed into the state, a step of the state, its top 53 bits as
    // the fraction), apart from this program; the composing tests choose
    // their draws by these readings.
    QTest::newRow("noon, of nine") << 43200.0 << 9 << QList<int>{1, 4, 0, 3, 4, 7, 8, 1};
    QTest::newRow("noon, of three") << 43200.0 << 3 << QList<int>{0, 1, 0, 1, 1, 2, 2, 0};
    QTest::newRow("1000.25 s, of sixteen") << 1000.25 << 16 << QList<int>{9, 13, 2, 10, 1, 9, 0, 14};
    QTest::newRow("midnight, of nine") << 0.0 << 9 << QList<int>{6, 0, 2, 2, 6, 4, 7, 6};
}

// The same clock reading gives the same draws in every run of the program.
void TestRandom::drawsAtAFrozenClock()
{
    QFETCH(double, clock);
    QFETCH(int, n);
    QFETCH(QList<int>, draws);
    FakePlatform platform;
    platform.clock = clock;
    MainState state;
    QList<int> drawn;
    for (qsizetype i = 0; i < draws.size(); ++i) {
        drawn.append(drawRandom(state, platform, qint16(n)));
    }
    QCOMPARE(drawn, draws);
}

void TestRandom::sameReadingContinuesTheSequence()
{
    RandomGenerator generator;
    generator.reseed(100.25);
    const double first = generator.nextUnit();
    generator.reseed(100.25);
    const double second = generator.nextUnit();
    QVERIFY(first != second);
    QVERIFY(first >= 0.0 && first < 1.0);
    QVERIFY(second >= 0.0 && second < 1.0);
}

QTEST_APPLESS_MAIN(TestRandom)
#include "test_random.moc"
