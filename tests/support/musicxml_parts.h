// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QXmlStreamReader>

// The parts of a MusicXML score as the play-along tests compare them, read
// with nothing but an XML reader.
namespace musicxmlparts {

struct Part {
    QString name;         // part-name
    QString channel;      // midi-channel
    QString program;      // midi-program
    QString clef;         // sign and line, then the octave change: "G2", "F4", "G2-1"
    QString fifths;
    QString transpose;    // "diatonic chromatic" and " octave-change" if any; empty without one
    QStringList chords;   // each measure's chord symbols: "Bb", "Dm G7", "Bdim"; "-" for none
    // Every chord symbol and its place, the measure and the quarter in it
    // counted from 1: "G7@2:3".
    QStringList symbols;
    QString notes;        // as exportcases::notesText writes them: "D2:3~ D2:2 | ..."
    // Every chord symbol comes before the note that sounds at its place:
    // its offset lies within that note.
    bool chordsFirst = true;
};

// Turns a MusicXML alter count into repeated signs: "2" gives "##", "-1" gives "b", and an empty
// or "0" alter gives nothing.
inline QString accidentals(const QString &alter)
{
    const int count = alter.toInt();
    return QString(qAbs(count), count > 0 ? u'#' : u'b');
}

// A kind not in the table comes out as "?" followed by the kind, such as "?augmented", so it stays
// visible in the symbol text.
inline QString kindSuffix(const QString &kind)
{
    const QMap<QString, QString> suffixes = {{"major", ""},          {"minor", "m"},
                                             {"diminished", "dim"},  {"major-seventh", "maj7"},
                                             {"minor-seventh", "m7"}, {"dominant", "7"},
                                             {"half-diminished", "m7b5"}};
    return suffixes.value(kind, QStringLiteral("?") + kind);
}

// Walks the XML once, keying parts by the id of the latest score-part or part start tag, so the
// part-list entry and the part's measures fill the same Part. Note and harmony fields gather
// across start tags and are turned into text when their end tag arrives.
inline QMap<QString, Part> readParts(const QByteArray &bytes)
{
    QMap<QString, Part> parts;
    QXmlStreamReader xml(bytes);
    QString partId, step, alter, octave, duration, rootStep, rootAlter, sign, line, clefChange, symbol;
    double divisions = 1;
    bool rest = false, wholeMeasure = false, tieStart = false, inHarmony = false;
    int position = 0;           // divisions from the bar line to the next note
    int harmonyOffset = 0;
    int pendingOffset = -1;     // the largest offset of the symbols before the next note, if any
    QStringList pieces;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            const auto name = xml.name();
            // Indexing inserts a default Part under the current id when none exists yet.
            Part &part = parts[partId];
            if (name == u"note") {
                // Any symbol waiting for this note must have an offset below its duration:
                // duration 4 with offset 2 keeps the flag, offset 4 clears it; -1 means no symbol
                // waits.
                part.chordsFirst = part.chordsFirst && pendingOffset < duration.toInt();
                pendingOffset = -1;
                position += duration.toInt();
                // Duration 3 with divisions 2 gives "1.5".
                const QString quarters = QString::number(duration.toInt() / divisions);
                pieces.append(wholeMeasure ? QStringLiteral("R")
                              : rest       ? QStringLiteral("r") + quarters
                                           : step + accidentals(alter) + octave + u':' + quarters
                                               + (tieStart ? QStringLiteral("~") : QString()));
                // alter is cleared because a natural note has no alter tag and would otherwise
                // inherit the last sharp or flat; step and octave are overwritten by every pitched
                // note.
                rest = wholeMeasure = tieStart = false;
                alter.clear();
            } else if (name == u"harmony") {
                // Counted from 1: position 4, offset 2 and divisions 2 give (4 + 2) / 2 + 1 = 4.
                const double quarter = (position + harmonyOffset) / divisions + 1;
                // Each measure start appends one chord entry, so the list's size is the current
                // measure number.
                part.symbols.append(QStringLiteral("%1@%2:%3").arg(symbol).arg(part.chords.size()).arg(quarter));
                // The first symbol replaces the "-" placeholder; later ones are joined with a
                // space.
                part.chords.last() = part.chords.last() == u"-" ? symbol : part.chords.last() + u' ' + symbol;
                pendingOffset = qMax(pendingOffset, harmonyOffset);
                inHarmony = false;
            } else if (name == u"measure") {
                // A symbol still waiting when the measure closes had no note after it, which
                // clears the flag.
                part.chordsFirst = part.chordsFirst && pendingOffset < 0;
            } else if (name == u"clef") {
                part.clef = sign + line + clefChange;
                clefChange.clear();
            } else if (name == u"part" && xml.isEndElement()) {
                part.notes = pieces.join(u' ');
                pieces.clear();
            }
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        // Remembering the id here lets the later end tags and child elements find the right Part.
        if (name == u"score-part" || name == u"part") {
            partId = xml.attributes().value(QStringLiteral("id")).toString();
            continue;
        }
        Part &part = parts[partId];
        if (name == u"part-name") {
            part.name = xml.readElementText();
        } else if (name == u"midi-channel") {
            part.channel = xml.readElementText();
        } else if (name == u"midi-program") {
            part.program = xml.readElementText();
        } else if (name == u"measure") {
            // pieces is empty at a part's first measure, so bar lines only separate measures.
            if (!pieces.isEmpty())
                pieces.append(QStringLiteral("|"));
            part.chords.append(QStringLiteral("-"));
            position = 0;
        } else if (name == u"divisions") {
            // divisions keeps its value across later measures and parts until another divisions
            // tag appears.
            divisions = xml.readElementText().toDouble();
        } else if (name == u"fifths") {
            part.fifths = xml.readElementText();
        } else if (name == u"sign") {
            sign = xml.readElementText();
        } else if (name == u"line") {
            line = xml.readElementText();
        } else if (name == u"clef-octave-change") {
            // clefChange is cleared after each clef so a later clef without an octave change does
            // not inherit it; sign and line are always replaced.
            clefChange = xml.readElementText();
        } else if (name == u"diatonic") {
            // diatonic starts the transpose text and the next two tags append to it: "-1 -2" then
            // "-1 -2 -1".
            part.transpose = xml.readElementText();
        } else if (name == u"chromatic") {
            part.transpose += u' ' + xml.readElementText();
        } else if (name == u"octave-change") {
            part.transpose += u' ' + xml.readElementText();
        } else if (name == u"harmony") {
            inHarmony = true;
            // Both reset per harmony: a symbol without an offset sits at the note position, and
            // one without root-alter gets no sign.
            harmonyOffset = 0;
            rootAlter.clear();
        } else if (name == u"offset" && inHarmony) {
            harmonyOffset = xml.readElementText().toInt();
        } else if (name == u"root-step") {
            rootStep = xml.readElementText();
        } else if (name == u"root-alter") {
            rootAlter = xml.readElementText();
        } else if (name == u"kind") {
            // Needs root-step and root-alter read before kind: B, -1 and major give "Bb"; G and
            // dominant give "G7".
            symbol = rootStep + accidentals(rootAlter) + kindSuffix(xml.readElementText());
        } else if (name == u"rest") {
            rest = true;
            // A rest marked measure="yes" is written as "R" whatever its duration.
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
    return parts;
}

}  // namespace musicxmlparts
