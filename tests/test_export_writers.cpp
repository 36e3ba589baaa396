// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/job/export_job.h"
#include "export/writers/interruption.h"
#include "export/job/melody_loading.h"
#include "export/writers/midi_writer.h"
#include "export/writers/musicxml_writer.h"
#include "core/version.h"
#include "export/model/score.h"
#include "support/export_cases.h"
#include "support/program_run.h"

#include <QDate>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>


using namespace exportcases;

namespace {

// Not the defaults, so that the files show they carry what was asked.
const Performance kPerformance{90, 41};

Score scoreOf(const QByteArray &file, const QTemporaryDir &dir,
              const QString &name = QStringLiteral("melody.tnf"))
{
    const QString path = dir.filePath(name);
    fixtures::writeBytes(path, file);
    QString error;
    QStringList warnings;
    return buildScore(loadMelodyFile(path, &error).value(), &warnings);
}

// The notes of a MusicXML file in the form of notesText().
QString notesOfMusicXml(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    QStringList pieces;
    QString step, alter, octave, duration;
    double divisions = 1;
    bool rest = false, wholeMeasure = false, tieStart = false, firstMeasure = true;
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isEndElement() && xml.name() == u"note") {
            const QString quarters = QString::number(duration.toInt() / divisions);
            pieces.append(wholeMeasure ? QStringLiteral("R")
                          : rest       ? QStringLiteral("r") + quarters
                                       : QStringLiteral("%1%2%3:%4%5")
                                       .arg(step, alter == u"1" ? "#" : alter == u"-1" ? "b" : "",
                                            octave, quarters, tieStart ? "~" : ""));
            rest = wholeMeasure = tieStart = false;
            alter.clear();
        }
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == u"measure") {
            if (!firstMeasure)
                pieces.append(QStringLiteral("|"));
            firstMeasure = false;
        } else if (name == u"divisions") {
            divisions = xml.readElementText().toDouble();
        } else if (name == u"rest") {
            rest = true;
            wholeMeasure = xml.attributes().value(QStringLiteral("measure")) == u"yes";
        } else if (name == u"tie" && xml.attributes().value(QStringLiteral("type")) == u"start") {
            tieStart = true;
        } else if (name == u"step") {
            step = xml.readElementText();
        } else if (name == u"alter") {
            alter = xml.readElementText();
        } else if (name == u"octave") {
            octave = xml.readElementText();
        } else if (name == u"duration") {
            duration = xml.readElementText();
        }
    }
    return pieces.join(u' ');
}

// The symbol of each note of a MusicXML file: its type, "." for a dot, and
// "~" before it for a tie from the previous piece, after it for a tie to the
// next, when the tie is written both as <tie> and as <tied> ("?" when only
// one of the two is there). "r" before a rest, "R" for a whole-measure
// rest, "|" between measures.
QString symbolsOfMusicXml(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    QStringList pieces;
    QString type;
    QStringList ties, tieds;  // the type attributes of <tie> and of <tied>
    bool rest = false, wholeMeasure = false, dot = false, firstMeasure = true;
    const auto mark = [&](const QString &which) {
        const bool tie = ties.contains(which), tied = tieds.contains(which);
        return tie && tied ? QStringLiteral("~") : tie || tied ? QStringLiteral("?") : QString();
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"note") {
            pieces.append(wholeMeasure ? QStringLiteral("R")
                                       : mark(QStringLiteral("stop")) + (rest ? QStringLiteral("r") : QString())
                                           + type + (dot ? QStringLiteral(".") : QString())
                                           + mark(QStringLiteral("start")));
            rest = wholeMeasure = dot = false;
            type.clear();
            ties.clear();
            tieds.clear();
        }
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        const QString attribute = xml.attributes().value(QStringLiteral("type")).toString();
        if (name == u"measure") {
            if (!firstMeasure)
                pieces.append(QStringLiteral("|"));
            firstMeasure = false;
        } else if (name == u"rest") {
            rest = true;
            wholeMeasure = xml.attributes().value(QStringLiteral("measure")) == u"yes";
        } else if (name == u"type") {
            type = xml.readElementText();
        } else if (name == u"dot") {
            dot = true;
        } else if (name == u"tie") {
            ties.append(attribute);
        } else if (name == u"tied") {
            tieds.append(attribute);
        }
    }
    return pieces.join(u' ');
}

QString textOf(const QByteArray &xml, const QString &element)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNextStartElement() && reader.name() == element)
            return reader.readElementText();
    }
    return {};
}

QString keyName(int fifths, bool minor)
{
    static const QStringList major = {"Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                                      "G",  "D",  "A",  "E",  "B",  "F#"};
    static const QStringList minors = {"Ebm", "Bbm", "Fm",  "Cm",  "Gm",  "Dm", "Am",
                                       "Em",  "Bm",  "F#m", "C#m", "G#m", "D#m"};
    return (minor ? minors : major).at(fifths + 6);
}

}  // namespace

class TestExportWriters : public QObject {
    Q_OBJECT

private slots:
    void musicXmlIsValidAndHoldsTheNotes_data() { addCases(); }
    void musicXmlIsValidAndHoldsTheNotes();
    void musicXmlWritesSymbolsAndTies_data();
    void musicXmlWritesSymbolsAndTies();
    void midiReadsBackTheSameNotes_data() { addCases(); }
    void midiReadsBackTheSameNotes();
    void tempoFollowsTheBeat_data();
    void tempoFollowsTheBeat();
    void scoreIsComplete_data();
    void scoreIsComplete();
    void midiTrackNameReadsAsLatin1_data();
    void midiTrackNameReadsAsLatin1();
    // Last: Ctrl+C, once caught, stays caught for the rest of the process.
    void interruptedExportLeavesTheOutput_data();
    void interruptedExportLeavesTheOutput();
};

void TestExportWriters::musicXmlIsValidAndHoldsTheNotes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, notes);
    QFETCH(int, fifths);
    QFETCH(QString, mode);
    QFETCH(QString, time);

    // The schema is part of the repository; xmllint comes with the test
    // packages that scripts/install-deps installs.
    const QString schema = QStringLiteral(TUNOVO_TEST_DATA "/musicxml-4.0/musicxml.xsd");
    QVERIFY2(QFileInfo::exists(schema), qPrintable(schema));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    QVERIFY2(!xmllint.isEmpty(), "xmllint is missing (Debian package libxml2-utils)");

    QTemporaryDir dir;
    const QByteArray xml = musicxml::partwiseScore(scoreOf(file, dir), kPerformance);
    const QString path = dir.filePath(QStringLiteral("melody.musicxml"));
    QVERIFY(fixtures::writeBytes(path, xml));
    const programrun::Run lint = programrun::run(xmllint, {"--noout", "--nonet", "--schema", schema, path});
    QVERIFY2(lint.exitCode == 0, qPrintable(lint.err));

    QCOMPARE(notesOfMusicXml(xml), notes);
    QCOMPARE(textOf(xml, QStringLiteral("work-title")), QStringLiteral("melody"));
    QCOMPARE(textOf(xml, QStringLiteral("fifths")).toInt(), fifths);
    QCOMPARE(textOf(xml, QStringLiteral("mode")), mode);
    QCOMPARE(textOf(xml, QStringLiteral("beats")) + u'/' + textOf(xml, QStringLiteral("beat-type")), time);
    QCOMPARE(textOf(xml, QStringLiteral("midi-program")), QStringLiteral("41"));
}

void TestExportWriters::musicXmlWritesSymbolsAndTies_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("symbols");
    // Worked by hand from the pieces the measures and their beats cut the
    // notes into (see the cases of exportcases::addCases).
    const auto row = [](const char *name, const char *time, const QStringList &entries, const char *symbols) {
        QTest::newRow(name) << QString::fromLatin1(time) << entries << QString::fromLatin1(symbols);
    };
    // Quarter-note pieces tied from a piece before a bar line or before the
    // middle of the measure.
    row("4/4", "4/4", {"C\t1", "D\t4", "E\t2", "F\t2", "A\t1", "B\t4"},
        "quarter quarter~ ~half~ | ~quarter half quarter~ | ~quarter quarter half~ | ~half rhalf");
    row("3/4", "3/4", {"C\t2", "D\t2", "E\t4"}, "half quarter~ | ~quarter half~ | ~half rquarter");
    row("2/2", "2/2", {"C\t1", "C\t1", "D\t4"}, "quarter quarter half~ | ~half rhalf");
    // Pieces of three quarters: a dotted half; the silence on beats 6-7 of
    // 7/4 is two quarter rests, a half rest standing on beats 5-6 only. In 6/8
    // quarters across the beat stay quarters, the hemiola, and a half note
    // a half note; a note that fills the measure is a dotted half, a silent
    // eighth an eighth rest, a silent beat a dotted quarter rest.
    row("5/4", "5/4", {"C\t4", "D\t4"}, "half.~ ~quarter quarter~ | ~half. rhalf");
    row("7/4", "7/4", {"C\t4", "D\t4", "E\t4"}, "whole half.~ | ~quarter half.~ ~quarter rquarter rquarter");
    row("6/8", "6/8", {"C\t1", "D\t1", "E\t1", "F\t2", "G\t1", "A\t4"},
        "quarter quarter quarter | half quarter | half.~ | ~quarter reighth rquarter.");
}

void TestExportWriters::musicXmlWritesSymbolsAndTies()
{
    QFETCH(QString, time);
    QFETCH(QStringList, entries);
    QFETCH(QString, symbols);
    QTemporaryDir dir;
    const QByteArray xml =
        musicxml::partwiseScore(scoreOf(melodyFile(time, "Major", "C", entries), dir), kPerformance);
    QCOMPARE(symbolsOfMusicXml(xml), symbols);
}

void TestExportWriters::midiReadsBackTheSameNotes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, notes);
    QFETCH(int, fifths);
    QFETCH(QString, mode);
    QFETCH(QString, time);

    const QString python = QStringLiteral("/usr/bin/python3");
    QVERIFY2(QFileInfo::exists(python), "no /usr/bin/python3 (Debian packages python3 and python3-mido)");

    QTemporaryDir dir;
    const Score score = scoreOf(file, dir);
    const QString path = dir.filePath(QStringLiteral("melody.mid"));
    QVERIFY(fixtures::writeBytes(path, midi::standardMidiFile(score, kPerformance)));
    const programrun::Run read = programrun::run(python, {QStringLiteral(TUNOVO_TEST_DIR "/read_midi.py"), path});
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    const QJsonObject midi = QJsonDocument::fromJson(read.out.toUtf8()).object();

    // The notes as the table writes them, tied pieces joined.
    double end = 0;
    QJsonArray expected;
    for (const HeardNote &note : heardNotes(notes, time, &end))
        expected.append(QJsonArray{note.key, qRound(note.onset * 480), qRound(note.length * 480)});
    QCOMPARE(midi["notes"].toArray(), expected);
    QCOMPARE(midi["type"].toInt(), 1);
    QCOMPARE(midi["tracks"].toInt(), 2);
    QCOMPARE(midi["ticks_per_beat"].toInt(), 480);
    QCOMPARE(midi["tempo"].toDouble(), 90.0);
    QCOMPARE(midi["program"].toInt(), 41);
    QCOMPARE(midi["name"].toString(), QStringLiteral("melody"));
    QCOMPARE(midi["channels"].toArray(), QJsonArray{1});
    QCOMPARE(midi["velocities"].toArray(), QJsonArray{80});
    const QStringList beats = time.split(u'/');
    QCOMPARE(midi["time"].toArray(), (QJsonArray{beats.at(0).toInt(), beats.at(1).toInt()}));
    QCOMPARE(midi["key"].toString(), keyName(fifths, mode == u"minor"));
    // Both tracks end at the last bar line.
    QCOMPARE(midi["ends"].toArray(), (QJsonArray{qRound(end * 480), qRound(end * 480)}));
}

// The metronome mark counts the beat: a dotted quarter in 6/8, a half note
// in 2/2, in whole beats a minute (the nearest, a half up); the tempo that
// sounds stays in quarter notes.
void TestExportWriters::tempoFollowsTheBeat_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<QString>("beatUnit");
    QTest::addColumn<bool>("dotted");
    QTest::addColumn<QString>("perMinute");
    QTest::addColumn<int>("clocksPerClick");
    QTest::newRow("4/4") << "4/4" << 90 << "quarter" << false << "90" << 24;
    QTest::newRow("3/4") << "3/4" << 60 << "quarter" << false << "60" << 24;
    QTest::newRow("7/4") << "7/4" << 200 << "quarter" << false << "200" << 24;
    QTest::newRow("6/8 at 120") << "6/8" << 120 << "quarter" << true << "80" << 36;
    QTest::newRow("6/8 at 100") << "6/8" << 100 << "quarter" << true << "67" << 36;
    QTest::newRow("6/8 at 20") << "6/8" << 20 << "quarter" << true << "13" << 36;
    QTest::newRow("2/2 at 90") << "2/2" << 90 << "half" << false << "45" << 48;
    QTest::newRow("2/2 at 121") << "2/2" << 121 << "half" << false << "61" << 48;
}

void TestExportWriters::tempoFollowsTheBeat()
{
    QFETCH(QString, time);
    QFETCH(int, tempo);
    QFETCH(QString, beatUnit);
    QFETCH(bool, dotted);
    QFETCH(QString, perMinute);
    QFETCH(int, clocksPerClick);

    QTemporaryDir dir;
    const Score score = scoreOf(melodyFile(time, "Major", "C", quarters({"C", "D"})), dir);
    const Performance performance{tempo, 1};
    const QByteArray xml = musicxml::partwiseScore(score, performance);
    QCOMPARE(textOf(xml, QStringLiteral("beat-unit")), beatUnit);
    QCOMPARE(xml.contains("<beat-unit-dot/>"), dotted);
    QCOMPARE(textOf(xml, QStringLiteral("per-minute")), perMinute);
    QVERIFY(xml.contains(QStringLiteral("<sound tempo=\"%1\"/>").arg(tempo).toUtf8()));

    const QString path = dir.filePath(QStringLiteral("melody.mid"));
    QVERIFY(fixtures::writeBytes(path, midi::standardMidiFile(score, performance)));
    const programrun::Run read = programrun::run(QStringLiteral("/usr/bin/python3"),
                                                 {QStringLiteral(TUNOVO_TEST_DIR "/read_midi.py"), path});
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    const QJsonObject midi = QJsonDocument::fromJson(read.out.toUtf8()).object();
    QCOMPARE(midi["tempo"].toDouble(), double(tempo));
    QCOMPARE(midi["clocks_per_click"].toInt(), clocksPerClick);
}

void TestExportWriters::scoreIsComplete_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("program");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("instrument");
    QTest::newRow("D Dorian, piano") << "Dorian" << "D" << 1 << "D Dorian" << "Acoustic Grand Piano";
    QTest::newRow("F Locrian, violin") << "Locrian" << "F" << 41 << "F Locrian" << "Violin";
    QTest::newRow("E Phrygian, contrabass") << "Phygian" << "E" << 44 << "E Phrygian" << "Contrabass";
    QTest::newRow("C#/Db Major, gunshot") << "Major" << "C#/Db" << 128 << "D\u266d Major" << "Gunshot";
    QTest::newRow("D#/Eb Minor, honky-tonk") << "Minor" << "D#/Eb" << 4 << "D\u266f Minor" << "Honky-tonk Piano";
}

// Title and subtitle, one text of two lines so that they cannot be drawn
// over each other, the instrument's name, who wrote the file and when, and
// the final bar line.
void TestExportWriters::scoreIsComplete()
{
    QFETCH(QString, mode);
    QFETCH(QString, key);
    QFETCH(int, program);
    QFETCH(QString, subtitle);
    QFETCH(QString, instrument);

    QTemporaryDir dir;
    const Score score = scoreOf(melodyFile("4/4", mode, key, quarters({key})), dir);
    const QByteArray xml = musicxml::partwiseScore(score, Performance{120, program});

    QCOMPARE(textOf(xml, QStringLiteral("part-name")), instrument);
    QCOMPARE(textOf(xml, QStringLiteral("instrument-name")), instrument);
    QCOMPARE(textOf(xml, QStringLiteral("software")), QStringLiteral("tunovo-export " TUNOVO_VERSION));
    QCOMPARE(textOf(xml, QStringLiteral("encoding-date")), QDate::currentDate().toString(Qt::ISODate));

    QStringList creditTypes;
    QStringList words;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (!reader.readNextStartElement())
            continue;
        if (reader.name() == u"credit-type")
            creditTypes.append(reader.readElementText());
        else if (reader.name() == u"credit-words")
            words.append(reader.readElementText());
    }
    QCOMPARE(xml.count("<credit "), 1);
    QCOMPARE(creditTypes, (QStringList{"title", "subtitle"}));
    QCOMPARE(words, (QStringList{"melody", u'\n' + subtitle}));

    // The bar line closes the last measure, after its notes.
    const qsizetype lastMeasure = xml.lastIndexOf("<measure ");
    const QByteArray closing = xml.mid(lastMeasure);
    const qsizetype barline = closing.indexOf("<barline location=\"right\">");
    QVERIFY(barline > closing.lastIndexOf("</note>"));
    QCOMPARE(textOf(closing.mid(barline), QStringLiteral("bar-style")), QStringLiteral("light-heavy"));
    QCOMPARE(xml.count("<barline"), 1);
}

void TestExportWriters::midiTrackNameReadsAsLatin1_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("read");
    QTest::newRow("ASCII") << "melody" << "melody";
    QTest::newRow("Latin-1") << QStringLiteral("Mélodie à Noël") << QStringLiteral("Mélodie à Noël");
    QTest::newRow("accents beyond Latin-1") << QStringLiteral("Měsíc nad Šumavou") << "Mesic nad Sumavou";
    QTest::newRow("no Latin letters") << QStringLiteral("Мелодия 2") << "??????? 2";
}

// A reader that takes text as Latin-1, as mido does, shows the name right.
void TestExportWriters::midiTrackNameReadsAsLatin1()
{
    QFETCH(QString, title);
    QFETCH(QString, read);
    QTemporaryDir dir;
    const QByteArray file = melodyFile("4/4", "Major", "C", quarters({"C"}));
    const Score score = scoreOf(file, dir, title + QStringLiteral(".tnf"));
    QCOMPARE(score.title, title);
    const QString path = dir.filePath(QStringLiteral("melody.mid"));
    QVERIFY(fixtures::writeBytes(path, midi::standardMidiFile(score, kPerformance)));
    const programrun::Run run = programrun::run(QStringLiteral("/usr/bin/python3"),
                                                {QStringLiteral(TUNOVO_TEST_DIR "/read_midi.py"), path});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).object()["name"].toString(), read);
}

void TestExportWriters::interruptedExportLeavesTheOutput_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("MIDI") << int(ExportFormat::Midi);
    QTest::newRow("MusicXML") << int(ExportFormat::MusicXml);
}

// Ctrl+C while the melody is read or its output made: nothing is written.
void TestExportWriters::interruptedExportLeavesTheOutput()
{
    QFETCH(int, format);
    QTemporaryDir dir;
    ExportRequest request;
    request.melodyPath = dir.filePath(QStringLiteral("melody.tnf"));
    request.outputPath = dir.filePath(QStringLiteral("earlier output"));
    request.format = ExportFormat(format);
    QVERIFY(fixtures::writeBytes(request.melodyPath,
                                 melodyFile("4/4", "Major", "C", quarters({"C", "D", "E", "F"}))));
    QVERIFY(fixtures::writeBytes(request.outputPath, "earlier"));
    // What Ctrl+C does, without the signal: the test framework's own
    // threads would take that.
    requestInterruption();
    QCOMPARE(runExport(request).error, QStringLiteral("interrupted"));
    QCOMPARE(fixtures::readBytes(request.outputPath), QByteArray("earlier"));
}

QTEST_GUILESS_MAIN(TestExportWriters)
#include "test_export_writers.moc"
