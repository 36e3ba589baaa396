// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/arrangement.h"
#include "export/model/score.h"

#include <QLatin1String>
#include <QStringView>

#include <optional>
#include <span>

// A real instrument: the General MIDI program it sounds on, how its part is
// written against its sound, and the keys it plays comfortably.
struct Instrument {
    const char *name;      // as --instrument takes it: "alto-sax"
    int program;           // General MIDI program
    int written;           // semitones the part is written above its sound
    Clef clef;
    const char *partName;  // UTF-8, with ♭ and ♯: "Clarinet in B♭"
    int lowest;            // the comfortable range, sounding MIDI keys
    int highest;
};

namespace instruments {

// Every instrument, in the order --instruments lists them.
std::span<const Instrument> all();

// The instrument of that name, or none.
const Instrument *named(QStringView name);

// The octave, kLowestOctave to kHighestOctave, that puts the most of the
// score's notes inside the instrument's range; of equal counts the one
// whose notes' mean lies nearest the middle of the range, then the lower.
int fittingOctave(const Score &score, const Instrument &instrument);

}  // namespace instruments

// The clefs by the names --clef takes: "treble", "bass", "alto", "tenor",
// "treble-8".
QLatin1String clefName(Clef clef);
std::optional<Clef> clefNamed(QStringView name);
// The names, "treble, bass, alto, tenor or treble-8".
QString clefNames();
