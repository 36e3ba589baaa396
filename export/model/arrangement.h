// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/chords.h"
#include "export/model/lyrics.h"

#include <optional>
#include <vector>

// The clef of the melody's part: treble-8 is the tenor's treble clef, which
// sounds an octave below the written note; tenor the C clef on the fourth
// line.
enum class Clef { Treble, Bass, Alto, Tenor, TrebleOctaveDown };

// What the bass plays in each part of a measure: the chord's root alone, or
// the root and then its fifth.
enum class BassStyle { Root, RootFifth };

struct Instrument;

// How the loop is practised: played repeat times in a row, with a click on
// every beat, each time round speedUp quarter notes a minute faster than
// the one before, and with the melody left for the player to play.
struct Practice {
    int repeat = 1;
    bool click = false;
    int speedUp = 0;
    bool minusOne = false;
};

inline constexpr int kMostRepeats = 99;
inline constexpr int kMostSpeedUp = 60;

// What a player asks for beside the bare melody: chords and a bass to play
// along with, a measure of clicks to count in, and the melody's part in the
// octave, clef and transposition of the player's instrument.
struct Arrangement {
    bool chordSymbols = false;  // chord symbols in the score, a chord track in sound
    int chordProgram = 1;       // General MIDI program of the chord track
    bool bass = false;          // a bass part in the score and in sound
    int bassProgram = 33;       // Acoustic Bass
    bool countIn = false;
    const Instrument *instrument = nullptr;  // a real instrument's part, or a bare program
    int octave = 0;             // octaves the melody sounds above its listing
    bool fitOctave = false;     // the octave is chosen for the instrument's range instead
    std::optional<Clef> clef;   // none: treble, or bass for a melody moved down
    int transpose = 0;          // semitones the melody is written above its sound
    HarmonyOptions harmony;
    BassStyle bassStyle = BassStyle::Root;
    // The chords chosen for the melody, one a part of each measure; empty
    // when the melody has no scale to take them from.
    std::vector<PlacedChord> chords;
    Practice practice;
    Lyrics lyrics = Lyrics::None;  // a syllable under each struck note of the melody

    bool hasChords() const { return chordSymbols && !chords.empty(); }
    bool hasBass() const { return bass && !chords.empty(); }
    Clef melodyClef() const { return clef.value_or(octave < 0 ? Clef::Bass : Clef::Treble); }
};

inline constexpr int kLowestOctave = -3;
inline constexpr int kHighestOctave = 3;
inline constexpr int kMostTransposition = 24;
