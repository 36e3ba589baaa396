// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>

// Score times count eighth notes: in 6/8 a quarter note is split in two.
inline constexpr int kEighthsPerQuarter = 2;

// A note symbol: the length in eighth notes that it shows, its type as
// MusicXML names it, and whether it is dotted.
struct NoteSymbol {
    int eighths;
    const char *type;
    bool dotted;
};

// The lengths that one note symbol can show, longest first; any other
// length is written as tied pieces of these.
inline constexpr std::array<NoteSymbol, 6> kNoteSymbols = {{
    {8, "whole", false},
    {6, "half", true},
    {4, "half", false},
    {3, "quarter", true},
    {2, "quarter", false},
    {1, "eighth", false},
}};

// The symbol that shows a length, if one does.
constexpr std::optional<NoteSymbol> noteSymbolOf(int eighths)
{
    for (const NoteSymbol &symbol : kNoteSymbols) {
        if (symbol.eighths == eighths)
            return symbol;
    }
    return std::nullopt;
}
