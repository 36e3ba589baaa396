// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/writers/lilypond_text.h"

#include "export/model/key_spelling.h"
#include "export/model/transposition.h"

#include <QStringList>

namespace lilypond {

namespace {

// Middle C's octave number, and the one that LilyPond's bare names lie in.
constexpr int kMiddleCOctave = 4;
// A pitch in octave 3 gets no marks, octave 4 gets one "'", and octave 1 gets two ",".
constexpr int kBareOctave = 3;

// Rounds towards minus infinity for a positive divisor: floorDivision(-1, 7) is -((1+6)/7) = -1,
// where -1/7 would give 0.
int floorDivision(int value, int by)
{
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

}  // namespace

QString quoted(QStringView text)
{
    QString source = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"')
            source += u'\\';
        // The backslash is added before the character it escapes, so a"b becomes "a\"b". Control
        // characters and DEL turn into spaces.
        source += c.unicode() < 0x20 || c.unicode() == 0x7f ? QChar(u' ') : c;
    }
    return source + u'"';
}

QString centredLines(QStringView text)
{
    // What a title's type fits on an A4 line, with room to spare.
    constexpr qsizetype kLineLength = 48;
    if (text.size() <= kLineLength)
        return quoted(text);
    QStringList lines;
    QString line;
    for (const QStringView word : text.split(u' ')) {
        // A new line starts when the word, plus the space before it, would take the line past 48
        // characters.
        if (!line.isEmpty() && line.size() + 1 + word.size() > kLineLength) {
            lines.append(quoted(line));
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word.toString();
        // A word longer than a line is cut into 48-character pieces. A 100-character word gives
        // two full lines and leaves 4 characters to start the next one.
        while (line.size() > kLineLength) {
            lines.append(quoted(line.left(kLineLength)));
            line.remove(0, kLineLength);
        }
    }
    if (!line.isEmpty())
        lines.append(quoted(line));
    return QStringLiteral("\\markup \\center-column { ") + lines.join(u' ') + QStringLiteral(" }");
}

QString noteName(const SpelledPitch &pitch)
{
    // The alteration repeats its letter: alter -2 gives "ff" and +1 gives "s".
    return QChar(QLatin1Char(pitch.step)).toLower() + QString(qAbs(pitch.alter), pitch.alter > 0 ? u's' : u'f');
}

QString pitchName(const SpelledPitch &pitch)
{
    const int marks = pitch.octave - kBareOctave;
    return noteName(pitch) + QString(qAbs(marks), marks > 0 ? u'\'' : u',');
}

QString duration(int eighths)
{
    // For a dotted symbol, eighths*2/3 is the undotted length. A dotted quarter is 3 eighths,
    // which gives 2, then 8/2 = 4, and "4.".
    if (const std::optional<NoteSymbol> symbol = noteSymbolOf(eighths))
        return QString::number(8 / (symbol->dotted ? symbol->eighths * 2 / 3 : symbol->eighths))
            + (symbol->dotted ? QStringLiteral(".") : QString());
    return QStringLiteral("8*%1").arg(eighths);
}

QString clefCommand(Clef clef)
{
    switch (clef) {
    case Clef::Bass:
        return QStringLiteral("bass");
    case Clef::Alto:
        return QStringLiteral("alto");
    case Clef::Tenor:
        return QStringLiteral("tenor");
    case Clef::TrebleOctaveDown:
        return QStringLiteral("\"treble_8\"");
    case Clef::Treble:
        break;
    }
    return QStringLiteral("treble");
}

QString transpositionPitch(int semitones)
{
    // From the written C, the instrument's interval down by letters and
    // semitones.
    const transposition::Interval down = transposition::writtenToSounding(semitones);
    // Keeps the letter in 0..6 even for a negative diatonic step: -1 gives 6.
    const int letter = ((down.diatonic % 7) + 7) % 7;
    const int octave = kMiddleCOctave + floorDivision(down.diatonic, 7) + down.octaveChange;
    const int midi = 60 + down.chromatic + 12 * down.octaveChange;
    // 12*(octave+1) puts octave 4's C at 60, the same origin as midi. The difference from the
    // natural letter is the alteration to spell.
    const int alter = midi - (spelling::kNaturalPitchClass[size_t(letter)] + 12 * (octave + 1));
    return pitchName(spelling::spelledAs(letter, alter, midi));
}

}  // namespace lilypond
