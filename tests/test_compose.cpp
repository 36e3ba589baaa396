// SPDX-License-Identifier: GPL-3.0-or-later
// The composer without the window: the files it makes follow the settings
// asked for and the window's rules, and the seed alone decides them.
#include "compose/console/compose_options.h"
#include "compose/console/composition.h"
#include "compose/console/melody_output.h"
#include "record/melody_record.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The choices that the command line's options give.
CompositionChoices choicesOf(const QStringList &options)
{
    ComposeOptions parser;
    QString error;
    const std::optional<CompositionPlan> plan =
        parser.parse(QStringList{"tunovo-compose"} + options + QStringList{"out"}, &error);
    if (!plan)
        qFatal("usage error: %s", qPrintable(error));
    return plan->choices;
}

struct Entry {
    QString note;
    QString duration;
};

// The listing's entries as Open reads them back, header left out.
QList<Entry> entriesOf(const MelodyRecord &record)
{
    QStringList lines = record.listing.split(QStringLiteral("\r\n"));
    lines.removeFirst();  // " Note<TAB>Duration"
    lines.removeLast();   // after the last line end
    QList<Entry> entries;
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        entries.append({fields.value(0), fields.value(1)});
    }
    return entries;
}

QStringList namesOf(const MelodyRecord &record)
{
    return QStringList(record.degreeNames.begin(), record.degreeNames.end());
}

// The note texts a melody of this scale may hold: the degrees, the octave
// with its mark, and the rest.
QSet<QString> scaleNotes(const MelodyRecord &record)
{
    QSet<QString> notes(record.degreeNames.begin(), record.degreeNames.end());
    notes << QStringLiteral("^") + record.degreeNames[7] << QStringLiteral("x");
    return notes;
}

QSet<QString> closingNotes(const MelodyRecord &record)
{
    return {record.degreeNames[0], record.degreeNames[2], record.degreeNames[4]};
}

}  // namespace

class TestCompose : public QObject {
    Q_OBJECT

private slots:
    void theSeedDecidesTheFiles();
    void filesHoldTheSettingsAsked_data();
    void filesHoldTheSettingsAsked();
    void normalEndsOnRootThirdOrFifth();
    void kestrianListsItsPattern_data();
    void kestrianListsItsPattern();
    void fileNamesSortInTheirOrder_data();
    void fileNamesSortInTheirOrder();
    void stoppedOnTheWayWritesNothing();
};

void TestCompose::theSeedDecidesTheFiles()
{
    const CompositionChoices allDrawn = choicesOf({"--durations", "random"});
    const std::vector<QByteArray> first = composeMelodies(allDrawn, 10, 7);
    QCOMPARE(first.size(), std::size_t(10));
    QCOMPARE(composeMelodies(allDrawn, 10, 7), first);
    // Seeds that differ in one bit, or only in the order of their halves.
    for (const quint64 other : {quint64(6), quint64(7) << 32}) {
        const std::vector<QByteArray> others = composeMelodies(allDrawn, 10, other);
        for (std::size_t i = 0; i < first.size(); ++i)
            QVERIFY2(others[i] != first[i], qPrintable(QString::number(i)));
    }
    // One batch does not repeat its melodies.
    QCOMPARE(QSet<QByteArray>(first.begin(), first.end()).size(), 10);
}

void TestCompose::filesHoldTheSettingsAsked_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("settings");  // loop length, time, mode, key
    QTest::addColumn<QStringList>("names");     // root to octave
    QTest::addColumn<QStringList>("durations");  // the codes that may appear
    QTest::addColumn<int>("entries");

    QTest::newRow("D Dorian in 6/8, half notes")
        << QStringList{"--length", "5", "--time", "6/8", "--mode", "dorian", "--key", "d", "--durations", "half"}
        << QStringList{"5", "6/8", "Dorian", "D"} << QString("D E F G A B C D").split(' ') << QStringList{"2"} << 5;
    QTest::newRow("B Locrian in 7/4, whole notes")
        << QStringList{"--length", "16", "--time", "7/4", "--mode", "LOCRIAN", "--key", "B", "--durations", "whole"}
        << QStringList{"16", "7/4", "Locrian", "B"} << QString("B C D E F G A B").split(' ') << QStringList{"4"}
        << 16;
    QTest::newRow("C#/Db Major in 2/2, one quarter note")
        << QStringList{"--length", "01", "--time", "2/2", "--mode", "Major", "--key", "c#/DB"}
        << QStringList{"1", "2/2", "Major", "C#/Db"}
        << QString("C#/Db D#/Eb F F#/Gb G#/Ab A#/Bb C C#/Db").split(' ') << QStringList{"1"} << 1;
    QTest::newRow("E Phygian in 3/4, lengths drawn")
        << QStringList{"--length", "8", "--time", "3/4", "--mode", "phygian", "--key", "e", "--durations", "Random"}
        << QStringList{"8", "3/4", "Phygian", "E"} << QString("E F G A B C D E").split(' ')
        << QStringList{"1", "2", "4"} << 8;
    QTest::newRow("A Minor in 4/4, Kestrian")
        << QStringList{"--length", "4", "--time", "4/4", "--mode", "minor", "--key", "a", "--style", "Kestrian"}
        << QStringList{"4", "4/4", "Minor", "A"} << QString("A B C D E F G A").split(' ') << QStringList{"1"} << 16;
    QTest::newRow("F#/Gb Lydian in 5/4")
        << QStringList{"--length", "3", "--time", "5/4", "--mode", "lydian", "--key", "F#/Gb"}
        << QStringList{"3", "5/4", "Lydian", "F#/Gb"}
        << QString("F#/Gb G#/Ab A#/Bb C C#/Db D#/Eb F F#/Gb").split(' ') << QStringList{"1"} << 3;
    QTest::newRow("G Mixolydian in 2/4")
        << QStringList{"--length", "2", "--time", "2/4", "--mode", "MixoLydian", "--key", "g"}
        << QStringList{"2", "2/4", "Mixolydian", "G"} << QString("G A B C D E F G").split(' ') << QStringList{"1"}
        << 2;
}

// Every file of a batch has the settings, the scale and the lengths asked for.
void TestCompose::filesHoldTheSettingsAsked()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, names);
    QFETCH(QStringList, durations);
    QFETCH(int, entries);
    QSet<QString> durationsSeen;
    for (const QByteArray &bytes : composeMelodies(choicesOf(options), 6, 2024)) {
        const OpenedRecord opened = readMelodyRecord(bytes);
        QVERIFY(opened.holdsListing);
        const MelodyRecord &record = opened.record;
        QCOMPARE((QStringList{record.loopLength, record.timeSignature, record.mode, record.key}), settings);
        QCOMPARE(record.keyHead, settings.at(3));
        QCOMPARE(namesOf(record), names);
        const QList<Entry> listed = entriesOf(record);
        QCOMPARE(listed.size(), entries);
        for (const Entry &entry : listed) {
            QVERIFY2(scaleNotes(record).contains(entry.note), qPrintable(entry.note));
            QVERIFY2(durations.contains(entry.duration), qPrintable(entry.duration));
            durationsSeen.insert(entry.duration);
        }
    }
    // Lengths drawn for 48 notes come out in all three kinds.
    QCOMPARE(durationsSeen.size(), durations.size());
}

// N notes, rests among them, the last one the root, third or fifth: all
// three come last in some melody, and no other note does.
void TestCompose::normalEndsOnRootThirdOrFifth()
{
    QSet<QString> lastNotes;
    bool restSeen = false;
    for (const int n : {1, 6, 16}) {
        const CompositionChoices choices =
            choicesOf({"--length", QString::number(n), "--mode", "Major", "--key", "C"});
        for (const QByteArray &bytes : composeMelodies(choices, 40, quint64(n))) {
            const MelodyRecord record = readMelodyRecord(bytes).record;
            const QList<Entry> listed = entriesOf(record);
            QCOMPARE(listed.size(), n);
            QVERIFY2(closingNotes(record).contains(listed.last().note), qPrintable(listed.last().note));
            lastNotes.insert(listed.last().note);
            for (const Entry &entry : listed)
                restSeen = restSeen || entry.note == QLatin1String("x");
        }
    }
    QCOMPARE(lastNotes, (QSet<QString>{"C", "E", "G"}));
    QVERIFY(restSeen);
}

void TestCompose::kestrianListsItsPattern_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("pattern");  // loop positions, 1 to N
    // For each k: k, then 4k - 2, 2k and 4k counted round the loop.
    QTest::newRow("3") << 3 << QList<int>{1, 2, 2, 1, 2, 3, 1, 2, 3, 1, 3, 3};
    QTest::newRow("5") << 5 << QList<int>{1, 2, 2, 4, 2, 1, 4, 3, 3, 5, 1, 2, 4, 4, 3, 1, 5, 3, 5, 5};
}

// The loop's note k opens the k-th group of four; the rest of the listing
// repeats the loop's notes in the pattern's order.
void TestCompose::kestrianListsItsPattern()
{
    QFETCH(int, n);
    QFETCH(QList<int>, pattern);
    const CompositionChoices choices = choicesOf({"--style", "kestrian", "--length", QString::number(n)});
    int varied = 0;
    for (const QByteArray &bytes : composeMelodies(choices, 20, 99)) {
        const MelodyRecord record = readMelodyRecord(bytes).record;
        const QList<Entry> listed = entriesOf(record);
        QCOMPARE(listed.size(), 4 * n);
        QStringList loop = {QString()};  // positions from 1
        for (int k = 1; k <= n; ++k)
            loop.append(listed.at(4 * (k - 1)).note);
        QSet<QString> distinct;
        for (int p = 0; p < listed.size(); ++p) {
            QCOMPARE(listed.at(p).note, loop.at(pattern.at(p)));
            QCOMPARE(listed.at(p).duration, QStringLiteral("1"));
            QVERIFY(scaleNotes(record).contains(listed.at(p).note));
            distinct.insert(listed.at(p).note);
        }
        QVERIFY2(closingNotes(record).contains(loop.at(n)), qPrintable(loop.at(n)));
        varied += distinct.size() == n;
    }
    // The check means something only where the loop's notes differ.
    QVERIFY(varied > 0);
}

void TestCompose::fileNamesSortInTheirOrder_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("name");
    QTest::newRow("one") << 1 << 1 << "melody-001.tnf";
    QTest::newRow("12 of 999") << 12 << 999 << "melody-012.tnf";
    QTest::newRow("7 of 1000") << 7 << 1000 << "melody-0007.tnf";
    QTest::newRow("1000 of 1000") << 1000 << 1000 << "melody-1000.tnf";
}

void TestCompose::fileNamesSortInTheirOrder()
{
    QFETCH(int, number);
    QFETCH(int, count);
    QFETCH(QString, name);
    QCOMPARE(melodyoutput::fileName(number, count), name);
}

// Ctrl+C between two files: none of them is put in place, and the folder
// made for them goes again.
void TestCompose::stoppedOnTheWayWritesNothing()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("out");
    int asked = 0;
    const QString error = melodyoutput::writeFiles(folder, composeMelodies(CompositionChoices(), 5, 1),
                                                   [&asked] { return ++asked == 4; });
    QCOMPARE(error, QStringLiteral("interrupted"));
    QCOMPARE(asked, 4);
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(TestCompose)
#include "test_compose.moc"
