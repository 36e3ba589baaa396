// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/main_state.h"
#include "export/score.h"
#include "files/melody_file.h"
#include "support/melody_fixtures.h"

#include <QByteArray>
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
    state.Text1.setText(listing);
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

// The notes of a score as text: "C#4:1~" is a C sharp in octave 4, one
// quarter note long, tied to the next; "r2" a half rest; "|" a bar line.
inline QString notesText(const Score &score)
{
    QStringList pieces;
    const int measure = score.time.quarters();
    for (const ScoreNote &note : score.notes) {
        if (note.onset > 0 && note.onset % measure == 0)
            pieces.append(QStringLiteral("|"));
        if (note.rest) {
            pieces.append(QStringLiteral("r%1").arg(note.duration));
            continue;
        }
        const QString accidentals(qAbs(note.pitch.alter), note.pitch.alter > 0 ? u'#' : u'b');
        pieces.append(QStringLiteral("%1%2%3:%4%5")
                          .arg(QLatin1Char(note.pitch.step))
                          .arg(accidentals)
                          .arg(note.pitch.octave)
                          .arg(note.duration)
                          .arg(note.tieStart ? QStringLiteral("~") : QString()));
    }
    return pieces.join(u' ');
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
    row("rests", melodyFile("4/4", "Major", "C", {"C\t1", "x\t2", "D\t1", "x\t4"}),
        "C4:1 r2 D4:1 | r4", 0, "major");

    // Measures, with notes tied and rests split across bar lines.
    row("2/2", melodyFile("2/2", "Major", "C", {"C\t1", "C\t1", "D\t4"}),
        "C4:1 C4:1 D4:2~ | D4:2 r2", 0, "major", "2/2");
    row("3/4", melodyFile("3/4", "Major", "C", {"C\t2", "D\t2", "E\t4"}),
        "C4:2 D4:1~ | D4:1 E4:2~ | E4:2 r1", 0, "major", "3/4");
    row("5/4", melodyFile("5/4", "Major", "C", {"C\t4", "D\t4"}),
        "C4:4 D4:1~ | D4:3 r2", 0, "major", "5/4");
    row("6/8", melodyFile("6/8", "Major", "C", {"C\t2", "D\t2", "x\t4", "E\t1"}),
        "C4:2 D4:1~ | D4:1 r2 | r2 E4:1", 0, "major", "6/8");
    row("7/4", melodyFile("7/4", "Major", "C", {"C\t4", "D\t4", "E\t4"}),
        "C4:4 D4:3~ | D4:1 E4:4 r2", 0, "major", "7/4");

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
    row("junk lines", fixture("export_junk.tnf"), "C4:1 G4:2 r1 | r3 r1", 0, "major", "4/4",
        {35, 36, 37, 38, 39, 40, 43});
}

}  // namespace exportcases
