// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QByteArrayView>

#include <vector>

// One entry of the listing: a note (pitch class and octave mark) or a rest.
struct ListingEntry {
    int pitchClass = -1;  // 0 for C to 11 for B; -1 for a rest
    bool octaveUp = false;
    int duration = 1;  // in quarter notes, as the Duration of its code
    int typedAlter = 0;  // +1 or -1 for a "#" or "b" typed by hand

    bool isRest() const { return pitchClass < 0; }
};

// Whether a line of the listing as the file holds it, without blanks
// around it, is an entry that readListing takes: the same rule decides.
bool isEntry(QByteArrayView line);

// Reads the listing line by line. Blanks around a line, empty lines and the
// header are passed over; any other line that is not an entry is skipped
// with a warning "FILE:LINE: ...". firstLine is the listing's first line
// number in the file.
std::vector<ListingEntry> readListing(const QString &listing, const QString &fileName,
                                      int firstLine, QStringList *warnings);
