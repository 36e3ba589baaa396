// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/record_text.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <tuple>

// What a melody file holds: the settings and the Key Notes as the window
// shows them, and the listing.
struct MelodyRecord {
    // The settings of the Melody Storage frame.
    QString loopLength, timeSignature, mode, key;
    // The Key Notes: the key, above the names of the degrees from root to octave.
    QString keyHead;
    std::array<QString, 8> degreeNames;
    // The listing's text as the window holds it: its header and "note TAB
    // duration" lines, CR LF between them.
    QString listing;

    // The texts above the listing, in the file's order.
    auto textsAbove() { return std::tie(loopLength, timeSignature, mode, key, keyHead, degreeNames); }
    auto textsAbove() const { return std::tie(loopLength, timeSignature, mode, key, keyHead, degreeNames); }
};

// The texts above the listing, in the file's order.
recordtext::TextsAbove textsInFileOrder(const MelodyRecord &record);

// A melody file as Open reads it.
struct OpenedRecord {
    QStringList lines;  // every line of the file, blanks around it removed
    MelodyRecord record;
    bool holdsListing = false;  // whether the file reaches the listing's place
};

// The bytes of the file Save writes: Windows-1252, every line ended by CR LF.
QByteArray writeMelodyRecord(const MelodyRecord &record);

// Reads a melody file's bytes as Open always has, taking any bytes at all:
// a line ends at CR LF or at a CR alone, and blanks around each line are
// removed. Each text above the listing is read from its fixed line (see
// record_layout.h). A file too short to hold all of them gives them in the
// file's order up to its last line, and the rest keep what earlier holds;
// the listing too, unless the file holds every text above it. The listing
// (see RecordLines) is read back with a blank before it and CR LF after
// every line, as Open has always shown it.
OpenedRecord readMelodyRecord(QByteArrayView bytes, MelodyRecord earlier = {});
