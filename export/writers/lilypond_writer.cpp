// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/writers/lilypond_writer.h"

#include "export/writers/lilypond_text.h"

#include "core/modes.h"
#include "export/model/accompaniment.h"
#include "export/model/general_midi.h"
#include "export/model/instruments.h"
#include "export/model/lyrics.h"
#include "export/model/note_names.h"
#include "export/model/tempo_map.h"
#include "export/model/transposition.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace lilypond {

namespace {

const QString kIndent = QStringLiteral("    ");

// Room on the first line for the longest part name; later lines carry none.
int indentMillimetres(const QStringList &partNames)
{
    constexpr int kLeast = 15;
    constexpr int kPerCharacter = 2;
    qsizetype longest = 0;
    for (const QString &name : partNames)
        longest = std::max(longest, name.size());
    return std::max(kLeast, int(longest) * kPerCharacter + 4);
}

QString keyCommand(const KeySignature &key)
{
    return QStringLiteral("\\key %1 \\%2").arg(noteName(notenames::rootOf(key)),
                                               QLatin1String(modes::kModes[key.modeIndex].musicXmlMode));
}

// The tempo mark: the beat the metronome counts, whole beats a minute.
QString tempoCommand(const TimeSignature &time, int quarterTempo)
{
    return QStringLiteral("\\tempo %1 = %2")
        .arg(duration(time.metronomeUnit().eighths))
        .arg(std::lround(time.metronomePerMinute(quarterTempo)));
}

// The notes, a measure a line, each closed by a bar check; a text, if any,
// over the last measure.
QString notesOf(const Score &part, const QString &lastMeasureText)
{
    const int measure = part.time.eighths();
    const qint64 lastMeasureStart = part.eighths() - measure;
    QString music;
    for (const ScoreNote &note : part.notes) {
        if (note.onset % measure == 0)
            music += kIndent + QStringLiteral("  ");
        if (note.onset == lastMeasureStart && !lastMeasureText.isEmpty())
            music += QStringLiteral("<>^") + quoted(lastMeasureText) + u' ';
        if (note.wholeMeasure)
            music += u'R' + duration(measure);
        else
            music += (note.rest ? QStringLiteral("r") : pitchName(note.pitch)) + duration(note.duration);
        if (note.tieStart)
            music += u'~';
        music += (note.onset + note.duration) % measure == 0 ? QStringLiteral(" |\n") : QStringLiteral(" ");
    }
    return music;
}

// The loop written once: between repeat signs when it is played more than
// once (LilyPond ends a volta with the final light-heavy repeat sign itself),
// else closed by the final bar line.
QString repeated(const QString &music, int times)
{
    if (times <= 1)
        return music + kIndent + QStringLiteral("  \\bar \"|.\"\n");
    QString body;
    for (const QString &line : music.split(u'\n', Qt::SkipEmptyParts))
        body += QStringLiteral("  ") + line + u'\n';
    return kIndent + QStringLiteral("  \\repeat volta %1 {\n").arg(times) + body + kIndent + QStringLiteral("  }\n");
}

// How chord mode names each kind after its root.
const char *chordModifier(ChordKind kind)
{
    switch (kind) {
    case ChordKind::Minor:
        return ":m";
    case ChordKind::Diminished:
        return ":dim";
    case ChordKind::MajorSeventh:
        return ":maj7";
    case ChordKind::MinorSeventh:
        return ":m7";
    case ChordKind::DominantSeventh:
        return ":7";
    case ChordKind::HalfDiminished:
        return ":m7.5-";
    case ChordKind::Major:
        break;
    }
    return "";
}

// The chord symbols at their places, with their roots as the part is
// written; where the chord stays the same, or none is chosen, a spacer.
QString chordNames(const std::vector<PlacedChord> &chords, const KeySignature &soundingKey, int transpose,
                   qint64 scoreEighths)
{
    QStringList symbols;
    qint64 written = 0;
    for (const PlacedChord &placed : chords) {
        if (placed.onset > written)
            symbols.append(u's' + duration(int(placed.onset - written)));
        if (!placed.symbol) {
            symbols.append(u's' + duration(int(placed.length)));
        } else {
            SpelledPitch root = chords::rootPitch(placed.chord, soundingKey, 60);
            if (transpose != 0)
                root = transposition::written(root, soundingKey, transpose);
            symbols.append(noteName(root) + duration(int(placed.length))
                           + QLatin1String(chordModifier(placed.chord.kind)));
        }
        written = placed.onset + placed.length;
    }
    if (scoreEighths > written)
        symbols.append(u's' + duration(int(scoreEighths - written)));
    return kIndent + QStringLiteral("\\new ChordNames \\chordmode { ") + symbols.join(u' ') + QStringLiteral(" }\n");
}

// A staff of one part: its name, how it is read and its notes.
QString staff(const Score &part, const QString &name, Clef clef, int transpose, const QString &tempo,
              const Practice &practice)
{
    QString source = kIndent + QStringLiteral("\\new Staff \\with { instrumentName = %1 } {\n").arg(quoted(name));
    source += kIndent + QStringLiteral("  ");
    if (transpose != 0)
        source += QStringLiteral("\\transposition %1 ").arg(transpositionPitch(transpose));
    source += QStringLiteral("\\clef %1 %2 \\numericTimeSignature \\time %3/%4")
                  .arg(clefCommand(clef), keyCommand(part.key))
                  .arg(part.time.beats)
                  .arg(part.time.beatType);
    if (!tempo.isEmpty())
        source += u' ' + tempo;
    // The speed-up shows over the melody's last measure, where the loop goes round.
    const QString speedUp = practice.speedUp > 0 && !tempo.isEmpty() ? practice::speedUpText(practice.speedUp)
                                                                      : QString();
    source += u'\n' + repeated(notesOf(part, speedUp), practice.repeat);
    return source + kIndent + QStringLiteral("}\n");
}

QString lyricsLine(const Score &written, Lyrics kind)
{
    QStringList sung;
    for (const QString &syllable : lyrics::syllablesOf(written, kind)) {
        if (!syllable.isEmpty())
            sung.append(quoted(syllable));
    }
    return kIndent + QStringLiteral("\\addlyrics { ") + sung.join(u' ') + QStringLiteral(" }\n");
}

}  // namespace

QString scoreBlock(const Score &score, const Performance &performance, const Arrangement &arrangement,
                   const QString &header)
{
    const Score written = arrangement.transpose == 0 ? score : transposition::writtenScore(score, arrangement.transpose);
    const QString melodyName = arrangement.instrument ? QString::fromUtf8(arrangement.instrument->partName)
                                                      : generalmidi::instrumentName(performance.program);
    QStringList partNames{melodyName};

    QString source = QStringLiteral("\\score {\n");
    if (!header.isEmpty())
        source += QStringLiteral("  \\header { ") + header + QStringLiteral(" }\n");
    source += QStringLiteral("  <<\n");
    if (arrangement.hasChords())
        source += chordNames(arrangement.chords, score.key, arrangement.transpose, score.eighths());
    source += staff(written, melodyName, arrangement.melodyClef(), arrangement.transpose,
                    tempoCommand(score.time, performance.tempo), arrangement.practice);
    if (arrangement.lyrics != Lyrics::None)
        source += lyricsLine(written, arrangement.lyrics);
    if (arrangement.hasBass()) {
        const QString bassName = QLatin1String(accompaniment::kBassPartName);
        partNames.append(bassName);
        source += staff(transposition::writtenScore(accompaniment::bassScore(score, arrangement),
                                                    accompaniment::kBassWrittenAbove),
                        bassName, Clef::Bass, accompaniment::kBassWrittenAbove, {}, arrangement.practice);
    }
    source += QStringLiteral("  >>\n  \\layout { indent = %1\\mm }\n}\n").arg(indentMillimetres(partNames));
    return source;
}

}  // namespace lilypond
