// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/arrangement.h"
#include "export/model/score.h"

#include <QString>
#include <QStringView>

// The words of LilyPond source that the writer is made of.
namespace lilypond {

// Any text as a LilyPond string: in quotes, with backslash and quote
// escaped and control characters as spaces, so that LilyPond reads it as
// text and never as a command, markup or Scheme.
QString quoted(QStringView text);

// A title as centred lines of quoted text, cut at spaces (or, in a word too
// long for a line, anywhere) so that none runs off the page: LilyPond does
// not wrap a title itself.
QString centredLines(QStringView text);

// A pitch by its English note name ("bf", "fs") and its octave marks from
// the octave below middle C ("c'" is middle C, "bf," the B-flat two octaves
// below it).
QString pitchName(const SpelledPitch &pitch);
// The note name alone, as \key and chord names take it.
QString noteName(const SpelledPitch &pitch);

// A length in eighth notes: "8", "4.", "1", or "8*5" where no symbol shows it.
QString duration(int eighths);

// The clef as \clef takes it: treble, bass, alto, tenor, "treble_8".
QString clefCommand(Clef clef);

// What a written middle C sounds as, for a part written the given
// semitones above its sound: "bf" for a B-flat instrument.
QString transpositionPitch(int semitones);

}  // namespace lilypond
