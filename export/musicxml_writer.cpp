// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/musicxml_writer.h"

#include <QXmlStreamWriter>

#include <array>

namespace musicxml {

namespace {

// The mode list's entries as MusicXML names them ("Phygian" is phrygian).
constexpr std::array<const char *, 7> kModes = {"major",      "dorian", "phrygian", "lydian",
                                                "mixolydian", "minor",  "locrian"};

class ScoreWriter {
public:
    ScoreWriter(QByteArray *bytes, const Score &score, const Performance &performance)
        : m_xml(bytes), m_score(score), m_performance(performance)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(2);
    }

    void write()
    {
        m_xml.writeStartDocument(QStringLiteral("1.0"), false);
        m_xml.writeDTD(QStringLiteral(
            "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
            "\"http://www.musicxml.org/dtds/partwise.dtd\">"));
        m_xml.writeStartElement(QStringLiteral("score-partwise"));
        m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
        m_xml.writeStartElement(QStringLiteral("work"));
        m_xml.writeTextElement(QStringLiteral("work-title"), m_score.title);
        m_xml.writeEndElement();
        writePartList();
        m_xml.writeStartElement(QStringLiteral("part"));
        m_xml.writeAttribute(QStringLiteral("id"), QStringLiteral("P1"));
        writeMeasures();
        m_xml.writeEndElement();  // part
        m_xml.writeEndElement();  // score-partwise
        m_xml.writeEndDocument();
    }

private:
    void writePartList()
    {
        m_xml.writeStartElement(QStringLiteral("part-list"));
        m_xml.writeStartElement(QStringLiteral("score-part"));
        m_xml.writeAttribute(QStringLiteral("id"), QStringLiteral("P1"));
        m_xml.writeTextElement(QStringLiteral("part-name"), QStringLiteral("Melody"));
        m_xml.writeStartElement(QStringLiteral("score-instrument"));
        m_xml.writeAttribute(QStringLiteral("id"), QStringLiteral("P1-I1"));
        m_xml.writeTextElement(QStringLiteral("instrument-name"), QStringLiteral("Melody"));
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("midi-instrument"));
        m_xml.writeAttribute(QStringLiteral("id"), QStringLiteral("P1-I1"));
        m_xml.writeTextElement(QStringLiteral("midi-channel"), QStringLiteral("1"));
        m_xml.writeTextElement(QStringLiteral("midi-program"), QString::number(m_performance.program));
        m_xml.writeEndElement();
        m_xml.writeEndElement();  // score-part
        m_xml.writeEndElement();  // part-list
    }

    void writeMeasures()
    {
        const int measureLength = m_score.time.quarters();
        qint64 measure = 0;
        for (const ScoreNote &note : m_score.notes) {
            if (note.onset % measureLength == 0) {
                if (measure > 0)
                    m_xml.writeEndElement();
                ++measure;
                m_xml.writeStartElement(QStringLiteral("measure"));
                m_xml.writeAttribute(QStringLiteral("number"), QString::number(measure));
                if (measure == 1) {
                    writeAttributes();
                    writeTempo();
                }
            }
            writeNote(note);
        }
        if (measure > 0)
            m_xml.writeEndElement();
    }

    void writeAttributes()
    {
        m_xml.writeStartElement(QStringLiteral("attributes"));
        // Every duration is a whole number of quarter notes.
        m_xml.writeTextElement(QStringLiteral("divisions"), QStringLiteral("1"));
        m_xml.writeStartElement(QStringLiteral("key"));
        m_xml.writeTextElement(QStringLiteral("fifths"), QString::number(m_score.key.fifths));
        m_xml.writeTextElement(QStringLiteral("mode"), QLatin1String(kModes[m_score.key.modeIndex]));
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("time"));
        m_xml.writeTextElement(QStringLiteral("beats"), QString::number(m_score.time.beats));
        m_xml.writeTextElement(QStringLiteral("beat-type"), QString::number(m_score.time.beatType));
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("clef"));
        m_xml.writeTextElement(QStringLiteral("sign"), QStringLiteral("G"));
        m_xml.writeTextElement(QStringLiteral("line"), QStringLiteral("2"));
        m_xml.writeEndElement();
        m_xml.writeEndElement();  // attributes
    }

    void writeTempo()
    {
        const QString tempo = QString::number(m_performance.tempo);
        m_xml.writeStartElement(QStringLiteral("direction"));
        m_xml.writeAttribute(QStringLiteral("placement"), QStringLiteral("above"));
        m_xml.writeStartElement(QStringLiteral("direction-type"));
        m_xml.writeStartElement(QStringLiteral("metronome"));
        m_xml.writeTextElement(QStringLiteral("beat-unit"), QStringLiteral("quarter"));
        m_xml.writeTextElement(QStringLiteral("per-minute"), tempo);
        m_xml.writeEndElement();  // metronome
        m_xml.writeEndElement();  // direction-type
        m_xml.writeEmptyElement(QStringLiteral("sound"));
        m_xml.writeAttribute(QStringLiteral("tempo"), tempo);
        m_xml.writeEndElement();  // direction
    }

    void writeTies(const ScoreNote &note, const QString &element)
    {
        if (note.tieStop) {
            m_xml.writeEmptyElement(element);
            m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("stop"));
        }
        if (note.tieStart) {
            m_xml.writeEmptyElement(element);
            m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("start"));
        }
    }

    void writeNote(const ScoreNote &note)
    {
        m_xml.writeStartElement(QStringLiteral("note"));
        if (note.rest) {
            m_xml.writeEmptyElement(QStringLiteral("rest"));
        } else {
            m_xml.writeStartElement(QStringLiteral("pitch"));
            m_xml.writeTextElement(QStringLiteral("step"), QString(QLatin1Char(note.pitch.step)));
            if (note.pitch.alter != 0)
                m_xml.writeTextElement(QStringLiteral("alter"), QString::number(note.pitch.alter));
            m_xml.writeTextElement(QStringLiteral("octave"), QString::number(note.pitch.octave));
            m_xml.writeEndElement();
        }
        m_xml.writeTextElement(QStringLiteral("duration"), QString::number(note.duration));
        writeTies(note, QStringLiteral("tie"));
        m_xml.writeTextElement(QStringLiteral("voice"), QStringLiteral("1"));
        // Pieces are one to four quarter notes long; three is a dotted half.
        m_xml.writeTextElement(QStringLiteral("type"), note.duration == 1 ? QStringLiteral("quarter")
                                                       : note.duration == 4 ? QStringLiteral("whole")
                                                                            : QStringLiteral("half"));
        if (note.duration == 3)
            m_xml.writeEmptyElement(QStringLiteral("dot"));
        if (note.tieStart || note.tieStop) {
            m_xml.writeStartElement(QStringLiteral("notations"));
            writeTies(note, QStringLiteral("tied"));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();  // note
    }

    QXmlStreamWriter m_xml;
    const Score &m_score;
    const Performance &m_performance;
};

}  // namespace

QByteArray partwiseScore(const Score &score, const Performance &performance)
{
    QByteArray bytes;
    ScoreWriter(&bytes, score, performance).write();
    return bytes;
}

}  // namespace musicxml
