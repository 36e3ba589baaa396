// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/instruments.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Written above sounding in semitones: +2 for B-flat instruments, +9 and
// +21 for E-flat ones, +7 for F, +3 for A; octaves where the sound lies
// above or below the staff.
constexpr std::array<Instrument, 33> kInstruments = {{
    {"piano", 1, 0, Clef::Treble, "Piano", 60, 84},
    {"flute", 74, 0, Clef::Treble, "Flute", 62, 91},
    {"piccolo", 73, -12, Clef::Treble, "Piccolo", 74, 98},
    {"oboe", 69, 0, Clef::Treble, "Oboe", 62, 86},
    {"english-horn", 70, 7, Clef::Treble, "English Horn", 53, 79},
    {"clarinet", 72, 2, Clef::Treble, "Clarinet in B\u266d", 50, 82},
    {"clarinet-a", 72, 3, Clef::Treble, "Clarinet in A", 49, 81},
    {"bass-clarinet", 72, 14, Clef::Treble, "Bass Clarinet in B\u266d", 38, 65},
    {"bassoon", 71, 0, Clef::Bass, "Bassoon", 36, 67},
    {"soprano-sax", 65, 2, Clef::Treble, "Soprano Saxophone", 60, 82},
    {"alto-sax", 66, 9, Clef::Treble, "Alto Saxophone", 53, 75},
    {"tenor-sax", 67, 14, Clef::Treble, "Tenor Saxophone", 48, 70},
    {"baritone-sax", 68, 21, Clef::Treble, "Baritone Saxophone", 41, 63},
    {"trumpet", 57, 2, Clef::Treble, "Trumpet in B\u266d", 58, 77},
    {"horn", 61, 7, Clef::Treble, "Horn in F", 53, 72},
    {"trombone", 58, 0, Clef::Bass, "Trombone", 41, 65},
    {"tuba", 59, 0, Clef::Bass, "Tuba", 34, 58},
    {"violin", 41, 0, Clef::Treble, "Violin", 55, 88},
    {"viola", 42, 0, Clef::Alto, "Viola", 48, 76},
    {"cello", 43, 0, Clef::Bass, "Violoncello", 36, 67},
    {"double-bass", 44, 12, Clef::Bass, "Contrabass", 28, 55},
    {"guitar", 25, 12, Clef::TrebleOctaveDown, "Guitar", 48, 72},
    {"bass-guitar", 34, 12, Clef::Bass, "Bass Guitar", 28, 55},
    {"soprano-recorder", 75, -12, Clef::Treble, "Soprano Recorder", 72, 91},
    {"alto-recorder", 75, 0, Clef::Treble, "Alto Recorder", 65, 86},
    {"glockenspiel", 10, -24, Clef::Treble, "Glockenspiel", 79, 108},
    {"xylophone", 14, -12, Clef::Treble, "Xylophone", 65, 96},
    {"marimba", 13, 0, Clef::Treble, "Marimba", 55, 84},
    {"vibraphone", 12, 0, Clef::Treble, "Vibraphone", 53, 89},
    {"soprano", 53, 0, Clef::Treble, "Soprano", 60, 79},
    {"alto", 53, 0, Clef::Treble, "Alto", 55, 74},
    {"tenor", 53, 12, Clef::TrebleOctaveDown, "Tenor", 48, 67},
    {"bass-voice", 53, 0, Clef::Bass, "Bass", 41, 62},
}};

constexpr std::array<std::pair<const char *, Clef>, 5> kClefNames = {{
    {"treble", Clef::Treble},
    {"bass", Clef::Bass},
    {"alto", Clef::Alto},
    {"tenor", Clef::Tenor},
    {"treble-8", Clef::TrebleOctaveDown},
}};

}  // namespace

namespace instruments {

std::span<const Instrument> all()
{
    return kInstruments;
}

const Instrument *named(QStringView name)
{
    const auto found = std::find_if(kInstruments.begin(), kInstruments.end(), [name](const Instrument &instrument) {
        return name == QLatin1String(instrument.name);
    });
    return found == kInstruments.end() ? nullptr : &*found;
}

int fittingOctave(const Score &score, const Instrument &instrument)
{
    const std::vector<SoundingNote> notes = score.soundingNotes();
    const double middle = (instrument.lowest + instrument.highest) / 2.0;
    int best = kLowestOctave;
    qsizetype bestInside = -1;
    double bestDistance = std::numeric_limits<double>::max();
    // From the lowest up, so that a full tie keeps the lower octave.
    for (int octave = kLowestOctave; octave <= kHighestOctave; ++octave) {
        qsizetype inside = 0;
        double sum = 0;
        for (const SoundingNote &note : notes) {
            const int key = note.midi + 12 * octave;
            inside += key >= instrument.lowest && key <= instrument.highest;
            sum += key;
        }
        const double distance = notes.empty() ? 0 : std::abs(sum / double(notes.size()) - middle);
        if (inside > bestInside || (inside == bestInside && distance < bestDistance)) {
            best = octave;
            bestInside = inside;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace instruments

QLatin1String clefName(Clef clef)
{
    for (const auto &[name, named] : kClefNames) {
        if (named == clef)
            return QLatin1String(name);
    }
    return QLatin1String(kClefNames[0].first);
}

std::optional<Clef> clefNamed(QStringView name)
{
    for (const auto &[clefName, clef] : kClefNames) {
        if (name == QLatin1String(clefName))
            return clef;
    }
    return std::nullopt;
}

QString clefNames()
{
    QStringList names;
    for (const auto &named : kClefNames)
        names.append(QLatin1String(named.first));
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + names.last();
}
