// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/score.h"
#include "files/file_menu.h"
#include "state/main_state.h"
#include "support/test_data.h"
#include "testsupport/melody_fixtures.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

// Small melody files and the notes that must come out of them, shared by the
// tests of reading and of the writers.
namespace exportcases {

// A melody record as Save writes it, with the listing header and entries.
inline QByteArray melodyFile(const QString &time, const QString &mode, const QString &key,
                             const QStringList &entries)
{
    MainState state;
    fixtures::setDisplayFields(state, {QStringLiteral("4"), time, mode, key, key});
    QString listing = QStringLiteral("Note\tDuration");
    for (const QString &entry : entries)
        listing += QStringLiteral("\r\n") + entry;
    state.melodyListing.setText(listing);
    return melodyRecord(state);
}

// The file after each of a number of rounds of Open and Save.
inline QByteArray openedAndSaved(QByteArray file, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        MainState state;
        openRecord(state, file);
        file = melodyRecord(state);
    }
    return file;
}

// Quarter notes of the given names.
inline QStringList quarters(const QStringList &names)
{
    QStringList entries;
    for (const QString &name : names)
        entries.append(name + QStringLiteral("\t1"));
    return entries;
}

// A duration in eighth notes as quarter notes: "1.5" for a dotted quarter.
inline QString quartersText(int eighths)
{
    return QString::number(eighths / double(kEighthsPerQuarter));
}

// The notes of a score as text: "C#4:1~" is a C sharp in octave 4, one
// quarter note long, tied to the next; "Bb4:0.5" an eighth note; "r1.5" a
// dotted quarter rest; "R" the rest of a whole measure; "|" a bar line.
inline QString notesText(const Score &score)
{
    QStringList pieces;
    const int measure = score.time.eighths();
    for (const ScoreNote &note : score.notes) {
        if (note.onset > 0 && note.onset % measure == 0)
            pieces.append(QStringLiteral("|"));
        if (note.wholeMeasure) {
            pieces.append(QStringLiteral("R"));
            continue;
        }
        if (note.rest) {
            pieces.append(QStringLiteral("r") + quartersText(note.duration));
            continue;
        }
        const QString accidentals(qAbs(note.pitch.alter), note.pitch.alter > 0 ? u'#' : u'b');
        pieces.append(QStringLiteral("%1%2%3:%4%5")
                          .arg(QLatin1Char(note.pitch.step))
                          .arg(accidentals)
                          .arg(note.pitch.octave)
                          .arg(quartersText(note.duration))
                          .arg(note.tieStart ? QStringLiteral("~") : QString()));
    }
    return pieces.join(u' ');
}

// A note of notesText() as it sounds: MIDI key, onset and length in
// quarter notes, tied pieces joined.
struct HeardNote {
    int key;
    double onset;
    double length;
};

// Reads the notes back from the hand-written text alone, so that the
// writers are checked against the table and not against the score.
inline QList<HeardNote> heardNotes(const QString &notes, const QString &time, double *end)
{
    static const QRegularExpression form(QStringLiteral("^([A-G])(#|b*)(-?\\d+):([0-9.]+)(~?)$"));
    const QStringList beats = time.split(u'/');
    const double measure = beats.at(0).toDouble() * 4 / beats.at(1).toDouble();
    QList<HeardNote> heard;
    double position = 0;
    bool tied = false;
    for (const QString &piece : notes.split(u' ')) {
        if (piece == u"|") {
            continue;
        } else if (piece == u"R") {
            position += measure;
        } else if (piece.startsWith(u'r')) {
            position += piece.mid(1).toDouble();
        } else {
            const QRegularExpressionMatch match = form.match(piece);
            Q_ASSERT(match.hasMatch());
            static const QString letters = QStringLiteral("CDEFGAB");
            static const int naturals[] = {0, 2, 4, 5, 7, 9, 11};
            const int alter = match.captured(2) == u"#" ? 1 : -int(match.captured(2).size());
            const int key = (match.captured(3).toInt() + 1) * 12
                + naturals[letters.indexOf(match.captured(1))] + alter;
            const double length = match.captured(4).toDouble();
            if (tied)
                heard.last().length += length;
            else
                heard.append({key, position, length});
            tied = !match.captured(5).isEmpty();
            position += length;
        }
    }
    *end = position;
    return heard;
}

// Columns: the file's bytes; the notes; the signature in fifths and the
// MusicXML mode; the time signature written; line numbers of skipped lines.
inline void addCases()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<int>("fifths");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QList<int>>("skippedLines");

    const auto row = [](const char *name, const QByteArray &file, const char *notes, int fifths,
                        const char *mode, const char *time = "4/4", QList<int> skipped = {}) {
        QTest::newRow(name) << file << QString::fromLatin1(notes) << fifths
                            << QString::fromLatin1(mode) << QString::fromLatin1(time) << skipped;
    };
    const auto file = [](const char *mode, const char *key, const QStringList &names) {
        return melodyFile(QStringLiteral("4/4"), QLatin1String(mode), QLatin1String(key), quarters(names));
    };

    // Each mode, once on a white-key scale and once with a signature.
    row("Major D", file("Major", "D", {"D", "E", "F#/Gb", "G", "A", "B", "C#/Db", "^D"}),
        "D4:1 E4:1 F#4:1 G4:1 | A4:1 B4:1 C#5:1 D5:1", 2, "major");
    row("Dorian D", file("Dorian", "D", {"D", "E", "F", "G", "A", "B", "C", "^D"}),
        "D4:1 E4:1 F4:1 G4:1 | A4:1 B4:1 C5:1 D5:1", 0, "dorian");
    row("Dorian G", file("Dorian", "G", {"G", "A", "A#/Bb", "C", "D", "E", "F", "^G"}),
        "G4:1 A4:1 Bb4:1 C5:1 | D5:1 E5:1 F5:1 G5:1", -1, "dorian");
    row("Phygian E", file("Phygian", "E", {"E", "F", "G", "A", "B", "C", "D", "^E"}),
        "E4:1 F4:1 G4:1 A4:1 | B4:1 C5:1 D5:1 E5:1", 0, "phrygian");
    row("Phygian A", file("Phygian", "A", {"A", "A#/Bb", "C", "D", "E", "F", "G", "^A"}),
        "A4:1 Bb4:1 C5:1 D5:1 | E5:1 F5:1 G5:1 A5:1", -1, "phrygian");
    row("Lydian D", file("Lydian", "D", {"D", "E", "F#/Gb", "G#/Ab", "A", "B", "C#/Db", "^D"}),
        "D4:1 E4:1 F#4:1 G#4:1 | A4:1 B4:1 C#5:1 D5:1", 3, "lydian");
    row("Mixolydian G", file("Mixolydian", "G", {"G", "A", "B", "C", "D", "E", "F", "^G"}),
        "G4:1 A4:1 B4:1 C5:1 | D5:1 E5:1 F5:1 G5:1", 0, "mixolydian");
    row("Mixolydian E", file("Mixolydian", "E", {"E", "F#/Gb", "G#/Ab", "A", "B", "C#/Db", "D", "^E"}),
        "E4:1 F#4:1 G#4:1 A4:1 | B4:1 C#5:1 D5:1 E5:1", 3, "mixolydian");
    row("Minor A", file("Minor", "A", {"A", "B", "C", "D", "E", "F", "G", "^A"}),
        "A4:1 B4:1 C5:1 D5:1 | E5:1 F5:1 G5:1 A5:1", 0, "minor");
    row("Minor C", file("Minor", "C", {"C", "D", "D#/Eb", "F", "G", "G#/Ab", "A#/Bb", "^C"}),
        "C4:1 D4:1 Eb4:1 F4:1 | G4:1 Ab4:1 Bb4:1 C5:1", -3, "minor");
    row("Locrian B", file("Locrian", "B", {"B", "C", "D", "E", "F", "G", "A", "^B"}),
        "B4:1 C5:1 D5:1 E5:1 | F5:1 G5:1 A5:1 B5:1", 0, "locrian");
    row("Locrian E", file("Locrian", "E", {"E", "F", "G", "A", "A#/Bb", "C", "D", "^E"}),
        "E4:1 F4:1 G4:1 A4:1 | Bb4:1 C5:1 D5:1 E5:1", -1, "locrian");

    // Every mode on F. F Locrian keeps its F: six flats, and Cb for B.
    row("Major F", file("Major", "F", {"F", "G", "A", "A#/Bb", "C", "D", "E", "^F"}),
        "F4:1 G4:1 A4:1 Bb4:1 | C5:1 D5:1 E5:1 F5:1", -1, "major");
    row("Dorian F", file("Dorian", "F", {"F", "G", "G#/Ab", "A#/Bb", "C", "D", "D#/Eb", "^F"}),
        "F4:1 G4:1 Ab4:1 Bb4:1 | C5:1 D5:1 Eb5:1 F5:1", -3, "dorian");
    row("Phygian F", file("Phygian", "F", {"F", "F#/Gb", "G#/Ab", "A#/Bb", "C", "C#/Db", "D#/Eb", "^F"}),
        "F4:1 Gb4:1 Ab4:1 Bb4:1 | C5:1 Db5:1 Eb5:1 F5:1", -5, "phrygian");
    row("Lydian F", file("Lydian", "F", {"F", "G", "A", "B", "C", "D", "E", "^F"}),
        "F4:1 G4:1 A4:1 B4:1 | C5:1 D5:1 E5:1 F5:1", 0, "lydian");
    row("Mixolydian F", file("Mixolydian", "F", {"F", "G", "A", "A#/Bb", "C", "D", "D#/Eb", "^F"}),
        "F4:1 G4:1 A4:1 Bb4:1 | C5:1 D5:1 Eb5:1 F5:1", -2, "mixolydian");
    row("Minor F", file("Minor", "F", {"F", "G", "G#/Ab", "A#/Bb", "C", "C#/Db", "D#/Eb", "^F"}),
        "F4:1 G4:1 Ab4:1 Bb4:1 | C5:1 Db5:1 Eb5:1 F5:1", -4, "minor");
    row("Locrian F", file("Locrian", "F", {"F", "F#/Gb", "G#/Ab", "A#/Bb", "B", "C#/Db", "D#/Eb", "^F"}),
        "F4:1 Gb4:1 Ab4:1 Bb4:1 | Cb5:1 Db5:1 Eb5:1 F5:1", -6, "locrian");

    // Keys with two spellings take the one with fewer accidentals.
    row("C#/Db Major", file("Major", "C#/Db", {"C#/Db", "D#/Eb", "F", "F#/Gb", "G#/Ab", "A#/Bb", "C", "^C#/Db"}),
        "Db4:1 Eb4:1 F4:1 Gb4:1 | Ab4:1 Bb4:1 C5:1 Db5:1", -5, "major");
    row("D#/Eb Minor", file("Minor", "D#/Eb", {"D#/Eb", "F", "F#/Gb", "G#/Ab", "A#/Bb", "B", "C#/Db", "^D#/Eb"}),
        "D#4:1 E#4:1 F#4:1 G#4:1 | A#4:1 B4:1 C#5:1 D#5:1", 6, "minor");
    row("F#/Gb Major", file("Major", "F#/Gb", {"F#/Gb", "G#/Ab", "A#/Bb", "B", "C#/Db", "D#/Eb", "F", "^F#/Gb"}),
        "F#4:1 G#4:1 A#4:1 B4:1 | C#5:1 D#5:1 E#5:1 F#5:1", 6, "major");
    row("C#/Db Dorian", file("Dorian", "C#/Db", {"C#/Db", "D#/Eb", "E", "F#/Gb", "G#/Ab", "A#/Bb", "B", "^C#/Db"}),
        "C#4:1 D#4:1 E4:1 F#4:1 | G#4:1 A#4:1 B4:1 C#5:1", 5, "dorian");

    // Notes outside the scale, typed by hand.
    row("outside C Major", file("Major", "C", {"C#/Db", "D#/Eb", "A#/Bb", "^G#/Ab"}),
        "C#4:1 D#4:1 A#4:1 G#5:1", 0, "major");
    row("outside F Major", file("Major", "F", {"F#/Gb", "B", "G#/Ab", "^D#/Eb"}),
        "Gb4:1 B4:1 Ab4:1 Eb6:1", -1, "major");
    row("outside F#/Gb Major", file("Major", "F#/Gb", {"C", "G", "F", "E"}),
        "C5:1 G4:1 E#5:1 E5:1", 6, "major");

    // Octaves, and each pitch at or above the root.
    row("octaves", file("Major", "A", {"A", "^A", "G#/Ab", "^G#/Ab"}),
        "A4:1 A5:1 G#5:1 G#6:1", 3, "major");
    // A half rest stands on beats 1-2 or 3-4 of 4/4 only: the silence on
    // beats 2-3 is two quarter rests.
    row("rests", melodyFile("4/4", "Major", "C", {"C\t1", "x\t2", "D\t1", "x\t4"}),
        "C4:1 r1 r1 D4:1 | R", 0, "major");

    // Measures, with notes tied and rests split across bar lines.
    row("2/2", melodyFile("2/2", "Major", "C", {"C\t1", "C\t1", "D\t4"}),
        "C4:1 C4:1 D4:2~ | D4:2 r2", 0, "major", "2/2");
    row("3/4", melodyFile("3/4", "Major", "C", {"C\t2", "D\t2", "E\t4"}),
        "C4:2 D4:1~ | D4:1 E4:2~ | E4:2 r1", 0, "major", "3/4");
    row("5/4", melodyFile("5/4", "Major", "C", {"C\t4", "D\t4"}),
        "C4:3~ C4:1 D4:1~ | D4:3 r2", 0, "major", "5/4");
    // 6/8 is not split inside the measure: the half note stays one. The
    // silence from the third eighth is an eighth rest and the silent second
    // beat's dotted quarter; then a silent beat and an eighth rest before
    // the quarter note on the fifth eighth.
    row("6/8", melodyFile("6/8", "Major", "C", {"C\t2", "D\t2", "x\t4", "E\t1"}),
        "C4:2 D4:1~ | D4:1 r0.5 r1.5 | r1.5 r0.5 E4:1", 0, "major", "6/8");
    // The silence on beats 5-7 is a quarter rest and, on the first two beats
    // of the group of three, a half rest.
    row("7/4", melodyFile("7/4", "Major", "C", {"C\t4", "D\t4", "E\t4"}),
        "C4:4 D4:3~ | D4:1 E4:3~ E4:1 r1 r1", 0, "major", "7/4");

    // Beats a reader counts. 6/8: three quarters are the hemiola they are,
    // a half note stays a half note, a note that fills the measure stays
    // whole.
    row("6/8 beats", melodyFile("6/8", "Major", "C", {"C\t1", "D\t1", "E\t1", "F\t2", "G\t1", "A\t4"}),
        "C4:1 D4:1 E4:1 | F4:2 G4:1 | A4:3~ | A4:1 r0.5 r1.5", 0, "major", "6/8");
    // 4/4: a note across beat 3 is split there unless it starts on beat 1 or
    // is a half note on beat 2; a half note on beat 4 and a whole note on
    // beat 3 are tied over the bar line.
    row("4/4 beats", melodyFile("4/4", "Major", "C", {"C\t1", "D\t4", "E\t2", "F\t2", "A\t1", "B\t4"}),
        "C4:1 D4:1~ D4:2~ | D4:1 E4:2 F4:1~ | F4:1 A4:1 B4:2~ | B4:2 r2", 0, "major");
    // 2/2 as 4/4: split at the middle, and a half rest on either half.
    row("2/2 beats", melodyFile("2/2", "Major", "C", {"C\t1", "D\t4", "E\t2", "F\t2", "A\t1", "B\t4"}),
        "C4:1 D4:1~ D4:2~ | D4:1 E4:2 F4:1~ | F4:1 A4:1 B4:2~ | B4:2 r2", 0, "major", "2/2");
    row("4/4 rests", melodyFile("4/4", "Major", "C", {"C\t1", "x\t4", "D\t2", "x\t1"}),
        "C4:1 r1 r2 | r1 D4:2 r1", 0, "major");
    // 5/4 and 7/4: a piece across the groups' boundary is always split; a
    // whole rest inside 7/4 is two half rests.
    row("5/4 groups", melodyFile("5/4", "Major", "C", {"C\t2", "D\t4", "E\t2", "F\t2"}),
        "C4:2 D4:1~ D4:2~ | D4:1 E4:2 F4:2", 0, "major", "5/4");
    // Rests as 4/4 and 3/4 in the groups: half rests on beats 1-2 and 3-4,
    // and on beats 5-6, never 6-7 nor a dotted one.
    row("7/4 groups", melodyFile("7/4", "Major", "C", {"x\t4", "C\t1", "D\t4", "E\t1"}),
        "r2 r2 C4:1 D4:2~ | D4:2 E4:1 r1 r2 r1", 0, "major", "7/4");
    // 10/8 has no group boundary to cut at and no half rest of its own: its
    // rests go beat by beat, the quarter note that it counts.
    row("10/8 rests", melodyFile("10/8", "Major", "C", {"C\t1", "x\t4"}),
        "C4:1 r1 r1 r1 r1", 0, "major", "10/8");
    // A measure without a note is one rest of the whole measure; beats 2-3
    // of 3/4 take two quarter rests.
    row("3/4 empty measures", melodyFile("3/4", "Major", "C", {"C\t2", "x\t1", "x\t4", "x\t2", "D\t1"}),
        "C4:2 r1 | R | R | D4:1 r1 r1", 0, "major", "3/4");
    row("4/4 empty measure", melodyFile("4/4", "Major", "C", {"C\t4", "x\t4", "D\t4"}),
        "C4:4 | R | D4:4", 0, "major");
    row("7/4 empty measure", melodyFile("7/4", "Major", "C", {"C\t4", "x\t4", "x\t4", "x\t2", "D\t1"}),
        "C4:4 r2 r1 | R | D4:1 r1 r2 r2 r1", 0, "major", "7/4");

    // Names typed by hand: a letter in either case, "#" or "b"; a black key
    // outside the scale keeps the accidental typed.
    row("hand-typed names", file("Major", "C", {"Bb", "F#", "eb", "c", "^b", "E#", "Cb", "^Db"}),
        "Bb4:1 F#4:1 Eb4:1 C4:1 | B5:1 F4:1 B4:1 Db5:1", 0, "major");
    row("hand-typed junk", file("Major", "C", {"C", "H", "Bbb", "c#", "C##", "#", "bB"}),
        "C4:1 C#4:1 r2", 0, "major", "4/4", {35, 36, 38, 39, 40});

    // No settings at all: C Major from middle C, 4/4.
    row("no settings", melodyFile("", "", "", {"C\t1", "^C\t1", "B\t1"}),
        "C4:1 C5:1 B4:1 r1", 0, "major");
    row("unknown settings", melodyFile("9/7", "Ionic", "H", {"D\t4"}), "D4:4", 0, "major");

    const auto fixture = [](const char *name) {
        return fixtures::readBytes(fixtures::dataPath(QLatin1String(name)));
    };
    row("Kestrian listing", fixture("export_kestrian.tnf"),
        "E4:1 r1 r1 | E4:1 r1 C4:1 | E4:1 r1 C4:1 | E4:1 C4:1 C4:1", 0, "major", "3/4");
    row("saved after Open", fixture("export_saved_after_open.tnf"),
        "C4:1 E4:2 G4:1 | C5:4", 0, "major");
    row("Open and Save three times",
        openedAndSaved(melodyFile("6/8", "Minor", "E", {"E\t1", "^E\t4", "x\t1"}), 3),
        "E4:1 E5:2~ | E5:2 r1", 1, "minor", "6/8");
    row("junk lines", fixture("export_junk.tnf"), "C4:1 G4:2 r1 | R", 0, "major", "4/4",
        {35, 36, 37, 38, 39, 40, 43});
}

}  // namespace exportcases
