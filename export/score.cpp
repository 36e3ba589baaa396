// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/score.h"

#include "core/scale.h"
#include "export/key_spelling.h"
#include "export/listing_notes.h"
#include "export/melody_source.h"
#include "export/shown_text.h"
#include "files/record_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int kMiddleC = 60;
constexpr int kLongestPiece = 4;

// "N/D" with D a power of two up to 16 and a measure of whole quarter notes:
// "6/8" holds three quarter notes, "2/2" four.
std::optional<TimeSignature> parseTimeSignature(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^([1-9][0-9]?)/(1|2|4|8|16)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const TimeSignature time{match.captured(1).toInt(), match.captured(2).toInt()};
    if ((time.beats * 4) % time.beatType != 0)
        return std::nullopt;
    return time;
}

TimeSignature timeOf(const MelodySource &source, QStringList *warnings)
{
    if (const std::optional<TimeSignature> time = parseTimeSignature(source.timeSignature))
        return *time;
    warnings->append(source.timeSignature.isEmpty()
                         ? QStringLiteral("%1: no time signature, 4/4 used").arg(source.fileName)
                         : QStringLiteral("%1: unknown time signature \"%2\", 4/4 used")
                               .arg(source.fileName, shownText(source.timeSignature)));
    return {};
}

int modeIndexOf(const MelodySource &source, QStringList *warnings)
{
    const int index = int(scale::kModeNames.indexOf(source.mode));
    if (index >= 0)
        return index;
    warnings->append(source.mode.isEmpty()
                         ? QStringLiteral("%1: no mode, Major used").arg(source.fileName)
                         : QStringLiteral("%1: unknown mode \"%2\", Major used")
                               .arg(source.fileName, shownText(source.mode)));
    return 0;
}

int rootOf(const MelodySource &source, QStringList *warnings)
{
    if (const std::optional<int> root = spelling::pitchClassOf(source.key))
        return *root;
    warnings->append(source.key.isEmpty()
                         ? QStringLiteral("%1: no key, C used").arg(source.fileName)
                         : QStringLiteral("%1: unknown key \"%2\", C used")
                               .arg(source.fileName, shownText(source.key)));
    return 0;
}

// Lays the entries out in measures: a note that runs past the bar line goes
// on, tied, in the next measure; a rest goes on untied.
class MeasureWriter {
public:
    MeasureWriter(Score &score) : m_score(score), m_measure(score.time.quarters()) {}

    void add(const ListingEntry &entry, const SpelledPitch &pitch)
    {
        int remaining = entry.duration;
        bool first = true;
        while (remaining > 0) {
            const int piece = std::min<qint64>(remaining, m_measure - m_position % m_measure);
            ScoreNote note;
            note.onset = m_position;
            note.duration = piece;
            note.rest = entry.isRest();
            note.tieStop = !note.rest && !first;
            note.tieStart = !note.rest && piece < remaining;
            note.pitch = pitch;
            m_score.notes.push_back(note);
            m_position += piece;
            remaining -= piece;
            first = false;
        }
    }

    // Rests up to the last bar line, none longer than a whole note.
    void fillLastMeasure()
    {
        int left = int((m_measure - m_position % m_measure) % m_measure);
        while (left > 0) {
            const int piece = std::min(left, kLongestPiece);
            add(ListingEntry{-1, false, piece}, {});
            left -= piece;
        }
    }

private:
    Score &m_score;
    const int m_measure;
    qint64 m_position = 0;
};

}  // namespace

qint64 Score::quarters() const
{
    return notes.empty() ? 0 : notes.back().onset + notes.back().duration;
}

std::vector<SoundingNote> Score::soundingNotes() const
{
    std::vector<SoundingNote> sounding;
    for (const ScoreNote &note : notes) {
        if (note.rest)
            continue;
        if (note.tieStop && !sounding.empty())
            sounding.back().duration += note.duration;
        else
            sounding.push_back({note.onset, note.duration, note.pitch.midi});
    }
    return sounding;
}

bool Score::hasSound() const
{
    return std::any_of(notes.begin(), notes.end(), [](const ScoreNote &n) { return !n.rest; });
}

Score buildScore(const MelodySource &source, QStringList *warnings)
{
    Score score;
    score.title = source.title;
    score.time = timeOf(source, warnings);
    const int modeIndex = modeIndexOf(source, warnings);
    const int root = rootOf(source, warnings);
    score.key = spelling::keySignature(root, modeIndex);

    const std::vector<ListingEntry> entries =
        readListing(source.listing, source.fileName, recordtext::kFirstListingLine + 1, warnings);
    score.notes.reserve(entries.size());
    MeasureWriter writer(score);
    for (const ListingEntry &entry : entries) {
        SpelledPitch pitch;
        if (!entry.isRest()) {
            // The first pitch of the name at or above the root, which sounds
            // in the octave from middle C up.
            const int midi = kMiddleC + root + (entry.pitchClass - root + 12) % 12
                + (entry.octaveUp ? 12 : 0);
            pitch = spelling::spell(midi, score.key);
        }
        writer.add(entry, pitch);
    }
    writer.fillLastMeasure();
    return score;
}
