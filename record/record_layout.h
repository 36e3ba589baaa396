// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// Where a melody record keeps what it holds, by line counted from 0. Save
// writes these lines, Open reads the texts from them, and a file that the
// exporter takes has every heading in its place.
namespace recordlayout {

struct Heading {
    int line;  // with kDashes on the line below
    const char *text;
};

inline constexpr char kDashes[] = "-----------------------------------";

// Loop length, time signature, mode, key, key values, melody.
inline constexpr std::array<Heading, 6> kHeadings = {{
    {2, "Melody Length"},
    {6, "Time Signature"},
    {10, "Mode"},
    {14, "Key"},
    {18, "Key Values"},
    {30, "Melody"},
}};

// The lines of the texts above the listing, in the file's order: the loop
// length, time signature, mode and key; then the Key Notes, the key above the
// names of the degrees from root to octave.
inline constexpr std::array<int, 13> kTextLines = {4, 8, 12, 16, 20, 21, 22, 23, 24, 25, 26, 27, 28};
inline constexpr int kKeyNotesTexts = 9;  // the last of the texts

// The line that holds a single blank. The other lines above the listing that
// no heading, dashes or text takes are empty.
inline constexpr int kBlankLine = 0;

// The listing runs from its line to a line that reads "end" once the blanks
// around it are removed, or to the file's end.
inline constexpr int kFirstListingLine = 32;
inline constexpr char kListingEnd[] = "end";

// How many lines a file needs to hold every text above the listing.
inline constexpr int kLinesForAllTexts = kTextLines.back() + 1;

}  // namespace recordlayout
