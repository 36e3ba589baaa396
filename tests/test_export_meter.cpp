// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/score.h"

#include <QTest>

// What each time signature of the settings tells the score, the metronome
// and a MIDI file, worked out by hand.
class TestExportMeter : public QObject {
    Q_OBJECT

private slots:
    void timeSignatureAnswers_data();
    void timeSignatureAnswers();
};

using Pieces = QList<int>;

void TestExportMeter::timeSignatureAnswers_data()
{
    QTest::addColumn<int>("beats");
    QTest::addColumn<int>("beatType");
    QTest::addColumn<int>("beat");  // in eighth notes, as each click lasts
    QTest::addColumn<QList<int>>("clickOnsets");
    QTest::addColumn<QString>("metronomeUnit");  // "quarter." for a dotted quarter
    QTest::addColumn<double>("perMinuteAt100");  // at 100 quarter notes a minute
    QTest::addColumn<int>("midiDenominatorPower");
    QTest::addColumn<int>("midiClocksPerClick");
    // The pieces, in eighth notes, of a note that fills the measure; of one
    // that starts an eighth late and runs to the bar line; and the rests of
    // a whole note's silence from the bar line (the measure's, if shorter):
    // beat by beat, half rests where the meter lets them stand.
    QTest::addColumn<Pieces>("note");
    QTest::addColumn<Pieces>("lateNote");
    QTest::addColumn<Pieces>("rest");

    // Cut at the middle of the measure, as 4/4 is; a half rest a beat.
    QTest::newRow("2/2") << 2 << 2 << 4 << QList<int>{0, 4} << "half" << 50.0 << 1 << 48 << Pieces{8}
                         << Pieces{3, 4} << Pieces{4, 4};
    QTest::newRow("2/4") << 2 << 4 << 2 << QList<int>{0, 2} << "quarter" << 100.0 << 2 << 24 << Pieces{4}
                         << Pieces{3} << Pieces{2, 2};
    // A half rest on beats 1-2, never 2-3.
    QTest::newRow("3/4") << 3 << 4 << 2 << QList<int>{0, 2, 4} << "quarter" << 100.0 << 2 << 24 << Pieces{6}
                         << Pieces{4, 1} << Pieces{4, 2};
    // A note from the second eighth is cut at the middle of the measure.
    QTest::newRow("4/4") << 4 << 4 << 2 << QList<int>{0, 2, 4, 6} << "quarter" << 100.0 << 2 << 24
                         << Pieces{8} << Pieces{3, 4} << Pieces{4, 4};
    // Cut after the group of three quarters; a half rest on beats 1-2, a
    // quarter rest on beat 3, and on beat 4 a quarter, the whole note's
    // silence ending before the half rest of beats 4-5 could stand.
    QTest::newRow("5/4") << 5 << 4 << 2 << QList<int>{0, 2, 4, 6, 8} << "quarter" << 100.0 << 2 << 24
                         << Pieces{6, 4} << Pieces{4, 1, 4} << Pieces{4, 2, 2};
    // Not split inside the measure; a dotted-quarter rest a beat.
    QTest::newRow("6/8") << 6 << 8 << 3 << QList<int>{0, 3} << "quarter." << 200.0 / 3 << 3 << 36 << Pieces{6}
                         << Pieces{4, 1} << Pieces{3, 3};
    // Cut after the group of four quarters; a whole note's silence, which
    // as a whole rest would read as the whole measure's, as two half rests.
    QTest::newRow("7/4") << 7 << 4 << 2 << QList<int>{0, 2, 4, 6, 8, 10, 12} << "quarter" << 100.0 << 2 << 24
                         << Pieces{8, 6} << Pieces{6, 1, 6} << Pieces{4, 4};
}

void TestExportMeter::timeSignatureAnswers()
{
    QFETCH(int, beats);
    QFETCH(int, beatType);
    QFETCH(int, beat);
    QFETCH(QList<int>, clickOnsets);
    QFETCH(QString, metronomeUnit);
    QFETCH(double, perMinuteAt100);
    QFETCH(int, midiDenominatorPower);
    QFETCH(int, midiClocksPerClick);
    QFETCH(Pieces, note);
    QFETCH(Pieces, lateNote);
    QFETCH(Pieces, rest);
    const TimeSignature time{beats, beatType};

    QCOMPARE(time.beat(), beat);
    QList<int> onsets;
    for (const Click &click : time.clicks()) {
        onsets.append(click.onset);
        QCOMPARE(click.length, beat);
        QCOMPARE(click.accented, click.onset == 0);
    }
    QCOMPARE(onsets, clickOnsets);

    const NoteSymbol unit = time.metronomeUnit();
    QCOMPARE(QString::fromLatin1(unit.type) + QLatin1String(unit.dotted ? "." : ""), metronomeUnit);
    QCOMPARE(unit.eighths, beat);
    QCOMPARE(time.metronomePerMinute(100), perMinuteAt100);

    const MidiTimeSignature midi = time.midi();
    QCOMPARE(midi.numerator, beats);
    QCOMPARE(midi.denominatorPower, midiDenominatorPower);
    QCOMPARE(midi.clocksPerClick, midiClocksPerClick);
    QCOMPARE(midi.thirtySecondsPerQuarter, 8);

    const int measure = time.eighths();
    const auto pieces = [&](int start, int end, bool isRest) {
        const std::vector<int> lengths = pieceLengths(time, start, end, isRest);
        return Pieces(lengths.begin(), lengths.end());
    };
    QCOMPARE(pieces(0, measure, false), note);
    QCOMPARE(pieces(1, measure, false), lateNote);
    QCOMPARE(pieces(0, std::min(8, measure), true), rest);
}

QTEST_GUILESS_MAIN(TestExportMeter)
#include "test_export_meter.moc"
