// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_job.h"
#include "export/interruption.h"
#include "export/melody_source.h"
#include "export/midi_writer.h"
#include "export/musicxml_writer.h"
#include "export/score.h"
#include "support/export_cases.h"
#include "support/program_run.h"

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

Score scoreOf(const QByteArray &file, const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("melody.tnf"));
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
    QString step, alter, octave, duration, type;
    bool rest = false, tieStart = false, firstMeasure = true;
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isEndElement() && xml.name() == u"note") {
            pieces.append(rest ? QStringLiteral("r") + duration
                               : QStringLiteral("%1%2%3:%4%5")
                                     .arg(step, alter == u"1" ? "#" : alter == u"-1" ? "b" : "",
                                          octave, duration, tieStart ? "~" : ""));
            rest = tieStart = false;
            alter.clear();
        }
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == u"measure") {
            if (!firstMeasure)
                pieces.append(QStringLiteral("|"));
            firstMeasure = false;
        } else if (name == u"rest") {
            rest = true;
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
    void midiReadsBackTheSameNotes_data() { addCases(); }
    void midiReadsBackTheSameNotes();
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

    const QString schema = QStringLiteral(TUNOVO_MUSICXML_SCHEMA);
    if (!QFileInfo::exists(schema))
        QSKIP(qPrintable(QStringLiteral("no MusicXML schema at %1").arg(schema)));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        QSKIP("xmllint is missing (Debian package libxml2-utils)");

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
    QCOMPARE(textOf(xml, QStringLiteral("per-minute")), QStringLiteral("90"));
    QCOMPARE(textOf(xml, QStringLiteral("midi-program")), QStringLiteral("41"));
}

void TestExportWriters::midiReadsBackTheSameNotes()
{
    QFETCH(QByteArray, file);
    QFETCH(int, fifths);
    QFETCH(QString, mode);
    QFETCH(QString, time);

    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo::exists(python))
        QSKIP("no /usr/bin/python3 with python3-mido");

    QTemporaryDir dir;
    const Score score = scoreOf(file, dir);
    const QString path = dir.filePath(QStringLiteral("melody.mid"));
    QVERIFY(fixtures::writeBytes(path, midi::standardMidiFile(score, kPerformance)));
    const programrun::Run read = programrun::run(python, {QStringLiteral(TUNOVO_TEST_DIR "/read_midi.py"), path});
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    const QJsonObject midi = QJsonDocument::fromJson(read.out.toUtf8()).object();

    // Tied pieces sound as one note.
    QJsonArray expected;
    for (const ScoreNote &piece : score.notes) {
        if (piece.rest)
            continue;
        if (piece.tieStop) {
            QJsonArray last = expected.last().toArray();
            last.replace(2, last.at(2).toInt() + piece.duration * 480);
            expected.replace(expected.size() - 1, last);
        } else {
            expected.append(QJsonArray{piece.pitch.midi, qint64(piece.onset * 480), piece.duration * 480});
        }
    }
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
    const qint64 end = score.quarters() * 480;
    QCOMPARE(midi["ends"].toArray(), (QJsonArray{end, end}));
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
