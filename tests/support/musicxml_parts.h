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
    QStringList chords;   // each measure's chord symbol: "Bb", "Dm", "Bdim"; "-" for none
    QString notes;        // as exportcases::notesText writes them: "D2:3~ D2:2 | ..."
    bool chordsFirst = true;  // every chord symbol comes before its measure's first note
};

inline QString accidentals(const QString &alter)
{
    const int count = alter.toInt();
    return QString(qAbs(count), count > 0 ? u'#' : u'b');
}

inline QString kindSuffix(const QString &kind)
{
    return kind == u"minor" ? QStringLiteral("m") : kind == u"diminished" ? QStringLiteral("dim") : QString();
}

inline QMap<QString, Part> readParts(const QByteArray &bytes)
{
    QMap<QString, Part> parts;
    QXmlStreamReader xml(bytes);
    QString partId, step, alter, octave, duration, rootStep, rootAlter, sign, line, clefChange;
    double divisions = 1;
    bool rest = false, wholeMeasure = false, tieStart = false, noteInMeasure = false;
    QStringList pieces;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            const auto name = xml.name();
            Part &part = parts[partId];
            if (name == u"note") {
                const QString quarters = QString::number(duration.toInt() / divisions);
                pieces.append(wholeMeasure ? QStringLiteral("R")
                              : rest       ? QStringLiteral("r") + quarters
                                           : step + accidentals(alter) + octave + u':' + quarters
                                               + (tieStart ? QStringLiteral("~") : QString()));
                rest = wholeMeasure = tieStart = false;
                alter.clear();
                noteInMeasure = true;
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
            if (!pieces.isEmpty())
                pieces.append(QStringLiteral("|"));
            part.chords.append(QStringLiteral("-"));
            noteInMeasure = false;
        } else if (name == u"divisions") {
            divisions = xml.readElementText().toDouble();
        } else if (name == u"fifths") {
            part.fifths = xml.readElementText();
        } else if (name == u"sign") {
            sign = xml.readElementText();
        } else if (name == u"line") {
            line = xml.readElementText();
        } else if (name == u"clef-octave-change") {
            clefChange = xml.readElementText();
        } else if (name == u"diatonic") {
            part.transpose = xml.readElementText();
        } else if (name == u"chromatic") {
            part.transpose += u' ' + xml.readElementText();
        } else if (name == u"octave-change") {
            part.transpose += u' ' + xml.readElementText();
        } else if (name == u"harmony") {
            part.chordsFirst = part.chordsFirst && !noteInMeasure;
            rootAlter.clear();
        } else if (name == u"root-step") {
            rootStep = xml.readElementText();
        } else if (name == u"root-alter") {
            rootAlter = xml.readElementText();
        } else if (name == u"kind") {
            part.chords.last() = rootStep + accidentals(rootAlter) + kindSuffix(xml.readElementText());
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
    return parts;
}

}  // namespace musicxmlparts
