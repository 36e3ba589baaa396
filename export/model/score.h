// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/time_signature.h"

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

// The signature as sharps (positive) or flats (negative), the mode as its
// index in the mode list, and the pitch class of the mode's root.
struct KeySignature {
    int fifths = 0;
    int modeIndex = 0;
    int root = 0;
};

// One note or rest as written in a measure: a note that crosses a bar line
// or the middle of its measure is written as tied pieces.
struct ScoreNote {
    qint64 onset = 0;  // in eighth notes from the start
    int duration = 2;  // in eighth notes: 1, 2, 3, 4, 6 or 8, or a whole measure
    bool rest = false;
    bool wholeMeasure = false;  // a rest that fills a measure without a note
    bool tieStart = false;  // tied to the next piece
    bool tieStop = false;   // tied from the previous piece
    SpelledPitch pitch;
};

// A note as it sounds: tied pieces joined. Times in eighth notes.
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

    // Eighth notes up to the last bar line.
    qint64 eighths() const;
    // Eighth notes up to the end of the last sounding note.
    qint64 soundingEighths() const;
    std::vector<SoundingNote> soundingNotes() const;
    bool hasSound() const;
};

// The tempo, in quarter notes a minute, that a player may ask for.
inline constexpr int kSlowestTempo = 20;
inline constexpr int kFastestTempo = 300;

// How the score is to be played.
struct Performance {
    int tempo = 120;   // quarter notes a minute
    int program = 1;   // General MIDI program, generalmidi::kFirstProgram to kLastProgram
};

// How hard every note is struck (MIDI's 1 to 127), in the MIDI file and in
// the audio alike.
inline constexpr int kVelocity = 80;

// Reads the melody as notes in measures. Settings that cannot be read and
// listing lines that are not notes are reported in warnings, each naming the
// file (and the line), and the melody is read on without them.
Score buildScore(const MelodySource &source, QStringList *warnings);

// The pieces, in eighth notes, that a stretch of one measure (in eighth
// notes from its bar line) is written as: a note's cut where the meter shows
// the beats and into lengths that one note symbol can show; a silence's as
// the meter writes its rests.
std::vector<int> pieceLengths(const TimeSignature &time, int start, int end, bool rest);
