// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string_view>

// The seven modes of the mode list: what the window shows and files hold,
// the scale each builds, and how the exporter's MIDI and MusicXML name it.
namespace modes {

// Semitones from each degree to the next, root to octave.
using Steps = std::array<qint16, 7>;

struct Mode {
    const char *name;  // as the mode list shows it and melody files hold it
    Steps steps;
    const char *title;         // spelt as a score's subtitle names the key ("D Phrygian")
    const char *musicXmlMode;  // the mode of a MusicXML key
    bool midiMinor;            // a MIDI key signature marks it minor rather than major
};

// In list order: a mode's index is its position in the mode list. The list
// keeps the program's own spelling "Phygian".
inline constexpr std::array<Mode, 7> kModes = {{
    {"Major",      {2, 2, 1, 2, 2, 2, 1}, "Major",      "major",      false},
    {"Dorian",     {2, 1, 2, 2, 2, 1, 2}, "Dorian",     "dorian",     false},
    {"Phygian",    {1, 2, 2, 2, 1, 2, 2}, "Phrygian",   "phrygian",   false},
    {"Lydian",     {2, 2, 2, 1, 2, 2, 1}, "Lydian",     "lydian",     false},
    {"Mixolydian", {2, 2, 1, 2, 2, 1, 2}, "Mixolydian", "mixolydian", false},
    {"Minor",      {2, 1, 2, 2, 1, 2, 2}, "Minor",      "minor",      true},
    {"Locrian",    {1, 2, 2, 1, 2, 2, 2}, "Locrian",    "locrian",    false},
}};

inline constexpr int kMajor = 0;
static_assert(std::string_view(kModes[kMajor].name) == "Major");
inline constexpr int kMinor = 5;
static_assert(std::string_view(kModes[kMinor].name) == "Minor");

namespace detail {

// Semitones from the tonic of a major scale up to the degree that the steps
// start the same scale on; none for steps that are no such scale.
constexpr std::optional<int> majorScaleRotation(const Steps &steps)
{
    const Steps &major = kModes[kMajor].steps;
    int above = 0;
    for (int degree = 0; degree < 7; ++degree) {
        bool same = true;
        for (int i = 0; i < 7 && same; ++i)
            same = major[(degree + i) % 7] == steps[i];
        if (same)
            return above;
        above += major[degree];
    }
    return std::nullopt;
}

}  // namespace detail

// Every mode uses the notes of a major scale, whose key signature it takes.
static_assert([] {
    for (const Mode &mode : kModes) {
        if (!detail::majorScaleRotation(mode.steps))
            return false;
    }
    return true;
}());

// Semitones from the tonic of the major scale whose notes the mode uses up
// to the mode's root: 0 for Major, 9 for Minor.
constexpr int semitonesAboveMajorTonic(int index)
{
    return *detail::majorScaleRotation(kModes[std::size_t(index)].steps);
}

// The mode list's entries, in list order.
QStringList listEntries();

// The index of the mode that the list and melody files name so; none for
// any other text.
std::optional<int> indexOf(const QString &name);

}  // namespace modes
