// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct MelodySource;

// A pitch as a notation program writes it: letter, sharps (+) or flats (-),
// octave (4 from middle C up), and the MIDI key number it sounds at.
struct SpelledPitch {
    char step = 'C';
    int alter = 0;
    int octave = 4;
    int midi = 60;
};

struct TimeSignature {
    int beats = 4;
    int beatType = 4;
    // Quarter notes that one measure holds.
    int quarters() const { return beats * 4 / beatType; }
};

// The signature as sharps (positive) or flats (negative), and the mode as
// its index in the mode list.
struct KeySignature {
    int fifths = 0;
    int modeIndex = 0;
};

// One note or rest as written in a measure: a note longer than what is left
// of its measure is written as tied pieces.
struct ScoreNote {
    qint64 onset = 0;  // in quarter notes from the start
    int duration = 1;  // in quarter notes, 1 to 4
    bool rest = false;
    bool tieStart = false;  // tied to the next piece
    bool tieStop = false;   // tied from the previous piece
    SpelledPitch pitch;
};

// A note as it sounds: tied pieces joined.
struct SoundingNote {
    qint64 onset = 0;
    qint64 duration = 0;
    int midi = 60;
};

struct Score {
    QString title;
    KeySignature key;
    TimeSignature time;
    std::vector<ScoreNote> notes;  // in order; the last measure is filled

    qint64 quarters() const;
    std::vector<SoundingNote> soundingNotes() const;
    bool hasSound() const;
};

// How the score is to be played.
struct Performance {
    int tempo = 120;   // quarter notes a minute
    int program = 1;   // General MIDI program, 1 to 128
};

// How hard every note is struck (MIDI's 1 to 127), in the MIDI file and in
// the audio alike.
inline constexpr int kVelocity = 80;

// Reads the melody as notes in measures. Settings that cannot be read and
// listing lines that are not notes are reported in warnings, each naming the
// file (and the line), and the melody is read on without them.
Score buildScore(const MelodySource &source, QStringList *warnings);
