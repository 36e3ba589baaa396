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

}  // namespace musicxml
