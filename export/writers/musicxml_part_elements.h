// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/arrangement.h"

class QXmlStreamWriter;

// The elements that a player's part adds to a MusicXML score.
namespace musicxml {

// A chord symbol, its root as the part is written: transposed by the
// semitones that the part is written above its sound. It stands offset
// divisions after the note that follows it.
void writeChordSymbol(QXmlStreamWriter &xml, const Chord &chord, const KeySignature &soundingKey, int transpose,
                      int offset);

void writeClef(QXmlStreamWriter &xml, Clef clef);

// How a notation program plays a transposed part at its sounding pitch.
void writeTranspose(QXmlStreamWriter &xml, int semitones);

// The repeat sign at the start of a loop played more than once, in the
// first measure before anything else.
void writeForwardRepeat(QXmlStreamWriter &xml);
// The score's final bar line at the end of the last measure; for a loop
// played more than once, the repeat sign that says how many times.
void writeFinalBarline(QXmlStreamWriter &xml, int times);
// "+10 each time": how much faster each time round goes, over the measure
// that ends with the repeat sign.
void writeSpeedUp(QXmlStreamWriter &xml, int bpm);

}  // namespace musicxml
