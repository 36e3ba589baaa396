// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/writers/musicxml_part_elements.h"

#include "export/model/tempo_map.h"
#include "export/model/transposition.h"

#include <QXmlStreamWriter>

namespace musicxml {

namespace {

// The sign and line of each clef, and the octave it is read in.
struct ClefLook {
    const char *sign;
    int line;
    int octaveChange;
};

ClefLook lookOf(Clef clef)
{
    switch (clef) {
    case Clef::Bass:
        return {"F", 4, 0};
    case Clef::Alto:
        return {"C", 3, 0};
    case Clef::Tenor:
        return {"C", 4, 0};
    case Clef::TrebleOctaveDown:
        return {"G", 2, -1};
    case Clef::Treble:
        break;
    }
    return {"G", 2, 0};
}

}  // namespace

void writeChordSymbol(QXmlStreamWriter &xml, const Chord &chord, const KeySignature &soundingKey, int transpose,
                      int offset)
{
    SpelledPitch root = chords::rootPitch(chord, soundingKey, 60);
    if (transpose != 0)
        root = transposition::written(root, soundingKey, transpose);
    xml.writeStartElement(QStringLiteral("harmony"));
    xml.writeStartElement(QStringLiteral("root"));
    xml.writeTextElement(QStringLiteral("root-step"), QString(QLatin1Char(root.step)));
    if (root.alter != 0)
        xml.writeTextElement(QStringLiteral("root-alter"), QString::number(root.alter));
    xml.writeEndElement();  // root
    xml.writeStartElement(QStringLiteral("kind"));
    // The symbol as the chord's name spells it: "Dm", "Bdim", "G7".
    if (*chord.shape().suffix != '\0')
        xml.writeAttribute(QStringLiteral("text"), QLatin1String(chord.shape().suffix));
    xml.writeCharacters(QLatin1String(chord.shape().musicXmlKind));
    xml.writeEndElement();  // kind
    if (offset != 0)
        xml.writeTextElement(QStringLiteral("offset"), QString::number(offset));
    xml.writeEndElement();  // harmony
}

void writeClef(QXmlStreamWriter &xml, Clef clef)
{
    const ClefLook look = lookOf(clef);
    xml.writeStartElement(QStringLiteral("clef"));
    xml.writeTextElement(QStringLiteral("sign"), QLatin1String(look.sign));
    xml.writeTextElement(QStringLiteral("line"), QString::number(look.line));
    if (look.octaveChange != 0)
        xml.writeTextElement(QStringLiteral("clef-octave-change"), QString::number(look.octaveChange));
    xml.writeEndElement();
}

void writeTranspose(QXmlStreamWriter &xml, int semitones)
{
    const transposition::Interval interval = transposition::writtenToSounding(semitones);
    xml.writeStartElement(QStringLiteral("transpose"));
    xml.writeTextElement(QStringLiteral("diatonic"), QString::number(interval.diatonic));
    xml.writeTextElement(QStringLiteral("chromatic"), QString::number(interval.chromatic));
    if (interval.octaveChange != 0)
        xml.writeTextElement(QStringLiteral("octave-change"), QString::number(interval.octaveChange));
    xml.writeEndElement();
}

void writeForwardRepeat(QXmlStreamWriter &xml)
{
    xml.writeStartElement(QStringLiteral("barline"));
    xml.writeAttribute(QStringLiteral("location"), QStringLiteral("left"));
    xml.writeTextElement(QStringLiteral("bar-style"), QStringLiteral("heavy-light"));
    xml.writeEmptyElement(QStringLiteral("repeat"));
    xml.writeAttribute(QStringLiteral("direction"), QStringLiteral("forward"));
    xml.writeEndElement();  // barline
}

void writeFinalBarline(QXmlStreamWriter &xml, int times)
{
    xml.writeStartElement(QStringLiteral("barline"));
    xml.writeAttribute(QStringLiteral("location"), QStringLiteral("right"));
    xml.writeTextElement(QStringLiteral("bar-style"), QStringLiteral("light-heavy"));
    if (times > 1) {
        xml.writeEmptyElement(QStringLiteral("repeat"));
        xml.writeAttribute(QStringLiteral("direction"), QStringLiteral("backward"));
        xml.writeAttribute(QStringLiteral("times"), QString::number(times));
    }
    xml.writeEndElement();  // barline
}

void writeSpeedUp(QXmlStreamWriter &xml, int bpm)
{
    xml.writeStartElement(QStringLiteral("direction"));
    xml.writeAttribute(QStringLiteral("placement"), QStringLiteral("above"));
    xml.writeStartElement(QStringLiteral("direction-type"));
    xml.writeTextElement(QStringLiteral("words"), practice::speedUpText(bpm));
    xml.writeEndElement();  // direction-type
    xml.writeEndElement();  // direction
}

}  // namespace musicxml
