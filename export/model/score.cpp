// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/score.h"

#include "core/modes.h"
#include "core/scale.h"
#include "export/model/key_spelling.h"
#include "export/model/listing_notes.h"
#include "export/model/melody_source.h"
#include "export/model/shown_text.h"
#include "record/record_layout.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

constexpr int kMiddleC = 60;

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

// Warns of a setting that cannot be read (name, its text in the file) and
// of what is used instead.
void warnUnread(QStringList *warnings, const QString &fileName, const QString &name, const QString &text,
                const QString &used)
{
    warnings->append(text.isEmpty() ? QStringLiteral("%1: no %2, %3 used").arg(fileName, name, used)
                                    : QStringLiteral("%1: unknown %2 \"%3\", %4 used")
                                          .arg(fileName, name, shownText(text), used));
}

TimeSignature timeOf(const MelodySource &source, QStringList *warnings)
{
    if (const std::optional<TimeSignature> time = parseTimeSignature(source.timeSignature))
        return *time;
    warnUnread(warnings, source.fileName, QStringLiteral("time signature"), source.timeSignature,
               QStringLiteral("4/4"));
    return {};
}

int modeIndexOf(const MelodySource &source, QStringList *warnings)
{
    if (const std::optional<int> index = modes::indexOf(source.mode))
        return *index;
    warnUnread(warnings, source.fileName, QStringLiteral("mode"), source.mode,
               QLatin1String(modes::kModes[modes::kMajor].name));
    return modes::kMajor;
}

int rootOf(const MelodySource &source, QStringList *warnings)
{
    if (const std::optional<int> root = spelling::pitchClassOf(source.key))
        return *root;
    warnUnread(warnings, source.fileName, QStringLiteral("key"), source.key, scale::kChromaticNames[0]);
    return 0;
}

// Where a note's stretch of a measure is cut first: where the meter asks,
// else after the longest length that one symbol can show.
std::optional<int> pieceCut(const TimeSignature &time, int start, int end)
{
    if (const std::optional<int> cut = time.cut(start, end))
        return cut;
    const int length = end - start;
    if (noteSymbolOf(length))
        return std::nullopt;
    return start + std::find_if(kNoteSymbols.begin(), kNoteSymbols.end(),
                                [length](const NoteSymbol &symbol) { return symbol.eighths < length; })
                       ->eighths;
}

// Lays the entries out in measures: a note that runs past the bar line or
// across a beat that must stay visible goes on, tied, in a piece of its own.
// Rests follow the silence, whatever entries made it: neighbouring rests are
// one silence, written in each measure as the meter writes it.
class MeasureWriter {
public:
    MeasureWriter(Score &score) : m_score(score), m_measure(score.time.eighths()) {}

    void add(qint64 eighths, bool rest, const SpelledPitch &pitch)
    {
        if (rest) {
            m_silence += eighths;
            return;
        }
        writeSilence();
        lay(eighths, false, pitch);
    }

    // Rests up to the last bar line.
    void fillLastMeasure()
    {
        m_silence += (m_measure - (m_position + m_silence) % m_measure) % m_measure;
        writeSilence();
    }

    // A measure without a sounding note is written as one rest.
    void joinSilentMeasures()
    {
        std::vector<ScoreNote> joined;
        joined.reserve(m_score.notes.size());
        auto measureBegin = m_score.notes.cbegin();
        while (measureBegin != m_score.notes.cend()) {
            const qint64 measure = measureBegin->onset / m_measure;
            const auto inNextMeasure = [&](const ScoreNote &note) { return note.onset / m_measure != measure; };
            const auto measureEnd = std::find_if(measureBegin, m_score.notes.cend(), inNextMeasure);
            if (std::all_of(measureBegin, measureEnd, [](const ScoreNote &note) { return note.rest; })) {
                ScoreNote rest;
                rest.onset = measure * m_measure;
                rest.duration = m_measure;
                rest.rest = rest.wholeMeasure = true;
                joined.push_back(rest);
            } else {
                joined.insert(joined.end(), measureBegin, measureEnd);
            }
            measureBegin = measureEnd;
        }
        m_score.notes = std::move(joined);
    }

private:
    void writeSilence()
    {
        lay(m_silence, true, {});
        m_silence = 0;
    }

    void lay(qint64 eighths, bool rest, const SpelledPitch &pitch)
    {
        bool first = true;
        while (eighths > 0) {
            const int start = int(m_position % m_measure);
            const int end = int(std::min<qint64>(m_measure, start + eighths));
            for (const int length : pieceLengths(m_score.time, start, end, rest)) {
                ScoreNote note;
                note.onset = m_position;
                note.duration = length;
                note.rest = rest;
                note.tieStop = !rest && !first;
                note.tieStart = !rest && length < eighths;
                note.pitch = pitch;
                m_score.notes.push_back(note);
                m_position += length;
                eighths -= length;
                first = false;
            }
        }
    }

    Score &m_score;
    const int m_measure;
    qint64 m_position = 0;
    qint64 m_silence = 0;  // rests not yet written
};

}  // namespace

qint64 Score::eighths() const
{
    return notes.empty() ? 0 : notes.back().onset + notes.back().duration;
}

qint64 Score::soundingEighths() const
{
    const auto last = std::find_if(notes.rbegin(), notes.rend(), [](const ScoreNote &n) { return !n.rest; });
    return last == notes.rend() ? 0 : last->onset + last->duration;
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
        readListing(source.listing, source.fileName, recordlayout::kFirstListingLine + 1, warnings);
    score.notes.reserve(entries.size());
    MeasureWriter writer(score);
    for (const ListingEntry &entry : entries) {
        SpelledPitch pitch;
        if (!entry.isRest()) {
            // The first pitch of the name at or above the root, which sounds
            // in the octave from middle C up.
            const int midi = kMiddleC + root + (entry.pitchClass - root + 12) % 12
                + (entry.octaveUp ? 12 : 0);
            pitch = spelling::spell(midi, score.key, entry.typedAlter);
        }
        writer.add(qint64(entry.duration) * kEighthsPerQuarter, entry.isRest(), pitch);
    }
    writer.fillLastMeasure();
    writer.joinSilentMeasures();
    return score;
}

std::vector<int> pieceLengths(const TimeSignature &time, int start, int end, bool rest)
{
    if (rest)
        return time.restLengths(start, end);
    std::vector<int> lengths;
    while (start < end) {
        int pieceEnd = end;
        while (const std::optional<int> cut = pieceCut(time, start, pieceEnd))
            pieceEnd = *cut;
        lengths.push_back(pieceEnd - start);
        start = pieceEnd;
    }
    return lengths;
}
