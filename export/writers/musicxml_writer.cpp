// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/writers/musicxml_writer.h"

#include "export/writers/musicxml_part_elements.h"

#include "core/modes.h"
#include "core/version.h"
#include "export/model/accompaniment.h"
#include "export/model/general_midi.h"
#include "export/model/instruments.h"
#include "export/model/note_names.h"
#include "export/model/transposition.h"

#include <QDate>
#include <QXmlStreamWriter>

#include <array>
#include <cmath>

namespace musicxml {

namespace {

// A player sets a metronome to whole beats a minute: the nearest, a half
// up.
int beatsAMinute(double value)
{
    return int(std::lround(value));
}

// What one part's first measure states, and whether its measures carry the
// chord symbols.
struct PartLayout {
    QString id;
    Clef clef = Clef::Treble;
    int transpose = 0;
    bool tempo = false;
    bool harmony = false;
};

class ScoreWriter {
public:
    // score is the melody as it sounds; the melody's part is written from
    // its transposed copy.
    ScoreWriter(QByteArray *bytes, const Score &score, const Performance &performance,
                const Arrangement &arrangement)
        : m_xml(bytes)
        , m_sounding(score)
        , m_score(arrangement.transpose == 0 ? score : transposition::writtenScore(score, arrangement.transpose))
        , m_performance(performance)
        , m_arrangement(arrangement)
        , m_syllables(lyrics::syllablesOf(m_score, arrangement.lyrics))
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
        writeIdentification();
        writePage();
        // The melody's key as it sounds.
        writeTitleBlock(m_score.title, notenames::keyTitle(m_sounding.key));
        writePartList();
        writePart(m_score, {QStringLiteral("P1"), m_arrangement.melodyClef(), m_arrangement.transpose, true,
                            m_arrangement.hasChords()});
        if (m_arrangement.hasBass())
            writePart(transposition::writtenScore(accompaniment::bassScore(m_sounding, m_arrangement),
                                                  accompaniment::kBassWrittenAbove),
                      {QStringLiteral("P2"), Clef::Bass, accompaniment::kBassWrittenAbove, false, false});
        m_xml.writeEndElement();  // score-partwise
        m_xml.writeEndDocument();
    }

private:
    // An A4 page with a staff 7 mm high, in tenths of the distance between
    // two staff lines.
    static constexpr int kPageWidth = 1200;
    static constexpr int kPageHeight = 1697;
    static constexpr int kTitleTop = 1597;
    static constexpr int kTitleSize = 22;
    static constexpr int kSubtitleSize = 16;

    void writeIdentification()
    {
        m_xml.writeStartElement(QStringLiteral("identification"));
        m_xml.writeStartElement(QStringLiteral("encoding"));
        m_xml.writeTextElement(QStringLiteral("software"), QStringLiteral("tunovo-export " TUNOVO_VERSION));
        m_xml.writeTextElement(QStringLiteral("encoding-date"), QDate::currentDate().toString(Qt::ISODate));
        m_xml.writeEndElement();  // encoding
        m_xml.writeEndElement();  // identification
    }

    // The page that the title and subtitle are placed on.
    void writePage()
    {
        m_xml.writeStartElement(QStringLiteral("defaults"));
        m_xml.writeStartElement(QStringLiteral("scaling"));
        m_xml.writeTextElement(QStringLiteral("millimeters"), QStringLiteral("7"));
        m_xml.writeTextElement(QStringLiteral("tenths"), QStringLiteral("40"));
        m_xml.writeEndElement();  // scaling
        m_xml.writeStartElement(QStringLiteral("page-layout"));
        m_xml.writeTextElement(QStringLiteral("page-height"), QString::number(kPageHeight));
        m_xml.writeTextElement(QStringLiteral("page-width"), QString::number(kPageWidth));
        m_xml.writeEndElement();  // page-layout
        m_xml.writeEndElement();  // defaults
    }

    // The title centred at the top of the first page, and the subtitle on
    // the next line in smaller type. As one text, the two cannot be drawn
    // over each other: notation programs that place the credits by their
    // types alone would do that to two.
    void writeTitleBlock(const QString &title, const QString &subtitle)
    {
        m_xml.writeStartElement(QStringLiteral("credit"));
        m_xml.writeAttribute(QStringLiteral("page"), QStringLiteral("1"));
        m_xml.writeTextElement(QStringLiteral("credit-type"), QStringLiteral("title"));
        m_xml.writeTextElement(QStringLiteral("credit-type"), QStringLiteral("subtitle"));
        m_xml.writeStartElement(QStringLiteral("credit-words"));
        m_xml.writeAttribute(QStringLiteral("default-x"), QString::number(kPageWidth / 2));
        m_xml.writeAttribute(QStringLiteral("default-y"), QString::number(kTitleTop));
        m_xml.writeAttribute(QStringLiteral("font-size"), QString::number(kTitleSize));
        m_xml.writeAttribute(QStringLiteral("justify"), QStringLiteral("center"));
        m_xml.writeAttribute(QStringLiteral("valign"), QStringLiteral("top"));
        m_xml.writeCharacters(title);
        m_xml.writeEndElement();  // credit-words
        // Words without a place of their own follow the words before them.
        m_xml.writeStartElement(QStringLiteral("credit-words"));
        m_xml.writeAttribute(QStringLiteral("font-size"), QString::number(kSubtitleSize));
        m_xml.writeCharacters(u'\n' + subtitle);
        m_xml.writeEndElement();  // credit-words
        m_xml.writeEndElement();  // credit
    }

    void writePartList()
    {
        m_xml.writeStartElement(QStringLiteral("part-list"));
        const QString melodyName = m_arrangement.instrument
            ? QString::fromUtf8(m_arrangement.instrument->partName)
            : generalmidi::instrumentName(m_performance.program);
        writeScorePart(QStringLiteral("P1"), melodyName, melodyName, m_performance.program, 1);
        // The bass player's part, whatever General MIDI sound plays it.
        if (m_arrangement.hasBass())
            writeScorePart(QStringLiteral("P2"), QLatin1String(accompaniment::kBassPartName),
                           generalmidi::instrumentName(m_arrangement.bassProgram), m_arrangement.bassProgram,
                           accompaniment::kBassSound.channel + 1);
        m_xml.writeEndElement();  // part-list
    }

    void writeScorePart(const QString &id, const QString &partName, const QString &instrument, int program,
                        int channel)
    {
        const QString instrumentId = id + QStringLiteral("-I1");
        m_xml.writeStartElement(QStringLiteral("score-part"));
        m_xml.writeAttribute(QStringLiteral("id"), id);
        m_xml.writeTextElement(QStringLiteral("part-name"), partName);
        m_xml.writeStartElement(QStringLiteral("score-instrument"));
        m_xml.writeAttribute(QStringLiteral("id"), instrumentId);
        m_xml.writeTextElement(QStringLiteral("instrument-name"), instrument);
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("midi-instrument"));
        m_xml.writeAttribute(QStringLiteral("id"), instrumentId);
        m_xml.writeTextElement(QStringLiteral("midi-channel"), QString::number(channel));
        m_xml.writeTextElement(QStringLiteral("midi-program"), QString::number(program));
        m_xml.writeEndElement();
        m_xml.writeEndElement();  // score-part
    }

    void writePart(const Score &part, const PartLayout &layout)
    {
        m_xml.writeStartElement(QStringLiteral("part"));
        m_xml.writeAttribute(QStringLiteral("id"), layout.id);
        writeMeasures(part, layout);
        m_xml.writeEndElement();  // part
    }

    // A loop played several times is written once, between repeat signs.
    void writeMeasures(const Score &part, const PartLayout &layout)
    {
        const Practice &practice = m_arrangement.practice;
        const int measureLength = part.time.eighths();
        const qint64 lastMeasure = part.eighths() / measureLength;
        qint64 measure = 0;
        // Only the melody's part is sung.
        const bool sung = layout.tempo && m_arrangement.lyrics != Lyrics::None;
        for (size_t index = 0; index < part.notes.size(); ++index) {
            const ScoreNote &note = part.notes[index];
            if (note.onset % measureLength == 0) {
                if (measure > 0)
                    m_xml.writeEndElement();
                ++measure;
                m_xml.writeStartElement(QStringLiteral("measure"));
                m_xml.writeAttribute(QStringLiteral("number"), QString::number(measure));
                if (measure == 1 && practice.repeat > 1)
                    writeForwardRepeat(m_xml);
                if (measure == 1) {
                    writeAttributes(part.key, layout);
                    if (layout.tempo)
                        writeTempo();
                }
                if (measure == lastMeasure && layout.tempo && practice.speedUp > 0)
                    writeSpeedUp(m_xml, practice.speedUp);
            }
            if (layout.harmony)
                writeHarmonies(note);
            writeNote(note, sung ? m_syllables[index] : QString());
        }
        if (measure > 0) {
            writeFinalBarline(m_xml, practice.repeat);
            m_xml.writeEndElement();
        }
    }

    // The chord symbols that start while the note sounds, each before it
    // and moved by its distance from the note's onset: the parts of a
    // measure need not start with a note.
    void writeHarmonies(const ScoreNote &note)
    {
        const std::vector<PlacedChord> &chords = m_arrangement.chords;
        for (; m_nextChord < chords.size() && chords[m_nextChord].onset < note.onset + note.duration; ++m_nextChord) {
            const PlacedChord &placed = chords[m_nextChord];
            if (placed.symbol)
                writeChordSymbol(m_xml, placed.chord, m_sounding.key, m_arrangement.transpose,
                                 int(placed.onset - note.onset));
        }
    }

    void writeAttributes(const KeySignature &key, const PartLayout &layout)
    {
        m_xml.writeStartElement(QStringLiteral("attributes"));
        // Every duration and offset is a whole number of eighth notes.
        m_xml.writeTextElement(QStringLiteral("divisions"), QString::number(kEighthsPerQuarter));
        m_xml.writeStartElement(QStringLiteral("key"));
        m_xml.writeTextElement(QStringLiteral("fifths"), QString::number(key.fifths));
        m_xml.writeTextElement(QStringLiteral("mode"), QLatin1String(modes::kModes[key.modeIndex].musicXmlMode));
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("time"));
        m_xml.writeTextElement(QStringLiteral("beats"), QString::number(m_score.time.beats));
        m_xml.writeTextElement(QStringLiteral("beat-type"), QString::number(m_score.time.beatType));
        m_xml.writeEndElement();
        writeClef(m_xml, layout.clef);
        if (layout.transpose != 0)
            writeTranspose(m_xml, layout.transpose);
        m_xml.writeEndElement();  // attributes
    }

    void writeTempo()
    {
        const QString tempo = QString::number(m_performance.tempo);
        const NoteSymbol beat = m_score.time.metronomeUnit();
        m_xml.writeStartElement(QStringLiteral("direction"));
        m_xml.writeAttribute(QStringLiteral("placement"), QStringLiteral("above"));
        m_xml.writeStartElement(QStringLiteral("direction-type"));
        m_xml.writeStartElement(QStringLiteral("metronome"));
        m_xml.writeTextElement(QStringLiteral("beat-unit"), QLatin1String(beat.type));
        if (beat.dotted)
            m_xml.writeEmptyElement(QStringLiteral("beat-unit-dot"));
        m_xml.writeTextElement(QStringLiteral("per-minute"),
                               QString::number(beatsAMinute(m_score.time.metronomePerMinute(m_performance.tempo))));
        m_xml.writeEndElement();  // metronome
        m_xml.writeEndElement();  // direction-type
        // The sound's tempo counts quarter notes whatever the beat.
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

    void writeNote(const ScoreNote &note, const QString &syllable)
    {
        m_xml.writeStartElement(QStringLiteral("note"));
        if (note.wholeMeasure) {
            m_xml.writeEmptyElement(QStringLiteral("rest"));
            m_xml.writeAttribute(QStringLiteral("measure"), QStringLiteral("yes"));
        } else if (note.rest) {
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
        // A whole-measure rest has no symbol of its own length; every other
        // piece has one.
        if (!note.wholeMeasure) {
            const NoteSymbol symbol = noteSymbolOf(note.duration).value_or(kNoteSymbols.front());
            m_xml.writeTextElement(QStringLiteral("type"), QLatin1String(symbol.type));
            if (symbol.dotted)
                m_xml.writeEmptyElement(QStringLiteral("dot"));
        }
        if (note.tieStart || note.tieStop) {
            m_xml.writeStartElement(QStringLiteral("notations"));
            writeTies(note, QStringLiteral("tied"));
            m_xml.writeEndElement();
        }
        if (!syllable.isEmpty())
            writeLyric(syllable);
        m_xml.writeEndElement();  // note
    }

    void writeLyric(const QString &syllable)
    {
        m_xml.writeStartElement(QStringLiteral("lyric"));
        m_xml.writeAttribute(QStringLiteral("number"), QStringLiteral("1"));
        m_xml.writeTextElement(QStringLiteral("syllabic"), QStringLiteral("single"));
        m_xml.writeTextElement(QStringLiteral("text"), syllable);
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
    const Score &m_sounding;
    const Score m_score;  // the melody as its part is written
    const Performance &m_performance;
    const Arrangement &m_arrangement;
    const std::vector<QString> m_syllables;  // of the melody's part as written
    size_t m_nextChord = 0;  // the first placed chord whose symbol is not yet written
};

}  // namespace

QByteArray partwiseScore(const Score &score, const Performance &performance, const Arrangement &arrangement)
{
    QByteArray bytes;
    ScoreWriter(&bytes, score, performance, arrangement).write();
    return bytes;
}

}  // namespace musicxml
