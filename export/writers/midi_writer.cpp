// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/writers/midi_writer.h"

#include "core/modes.h"
#include "export/model/accompaniment.h"
#include "export/model/tempo_map.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace midi {

namespace {

constexpr int kChannel = 0;  // channel 1
constexpr int kReleaseVelocity = 64;
constexpr int kTicksPerEighth = kTicksPerQuarter / kEighthsPerQuarter;

// Readers take a track name as Latin-1: the name in Latin-1 where it fits,
// else in ASCII with the accents dropped and any other letter as "?".
QByteArray trackName(const QString &title)
{
    const bool latin1 = std::all_of(title.begin(), title.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (latin1)
        return title.toLatin1();
    QByteArray ascii;
    for (const QChar c : title.normalized(QString::NormalizationForm_KD)) {
        if (c.unicode() < 0x80)
            ascii.append(char(c.unicode()));
        else if (c.category() != QChar::Mark_NonSpacing)
            ascii.append('?');
    }
    return ascii;
}

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes.append(char(value));
    return bytes;
}

// A track's events, each after its delta time in ticks.
class Track {
public:
    void event(qint64 tick, std::initializer_list<int> bytes)
    {
        writeVariableLength(tick - m_lastTick);
        m_lastTick = tick;
        m_bytes.append(bytesOf(bytes));
    }

    void meta(qint64 tick, int type, const QByteArray &data)
    {
        event(tick, {0xFF, type});
        writeVariableLength(data.size());
        m_bytes.append(data);
    }

    void appendTo(QByteArray &file, qint64 endTick)
    {
        meta(endTick, 0x2F, {});
        file.append("MTrk");
        appendBigEndian(file, quint32(m_bytes.size()));
        file.append(m_bytes);
    }

    static void appendBigEndian(QByteArray &bytes, quint32 value)
    {
        char big[4];
        qToBigEndian(value, big);
        bytes.append(big, 4);
    }

private:
    void writeVariableLength(qint64 value)
    {
        char groups[5];
        int count = 0;
        do {
            groups[count++] = char(value & 0x7F);
            value >>= 7;
        } while (value > 0 && count < 5);
        while (count > 1)
            m_bytes.append(char(groups[--count] | 0x80));
        m_bytes.append(groups[0]);
    }

    QByteArray m_bytes;
    qint64 m_lastTick = 0;
};

// Every track ends at the last bar line of the last time round, after the
// count-in's measure.
qint64 endTick(const Score &score, const Arrangement &arrangement)
{
    return (accompaniment::leadIn(score, arrangement) + arrangement.practice.repeat * practice::loopEighths(score))
        * kTicksPerEighth;
}

void writeTempo(Track &track, const TempoChange &change)
{
    const quint32 microsecondsPerQuarter = 60'000'000 / change.tempo;
    track.meta(change.onset * kTicksPerEighth, 0x51,
               bytesOf({int(microsecondsPerQuarter >> 16) & 0xFF, int(microsecondsPerQuarter >> 8) & 0xFF,
                        int(microsecondsPerQuarter) & 0xFF}));
}

// The tempo, time and key signature at the start, then the tempo of each
// time round that goes faster.
QByteArray conductorData(const Score &score, const Performance &performance, const Arrangement &arrangement)
{
    Track track;
    const TempoMap tempi(score, performance, arrangement);
    const std::vector<TempoChange> &changes = tempi.changes();
    writeTempo(track, changes.front());
    const MidiTimeSignature time = score.time.midi();
    track.meta(0, 0x58,
               bytesOf({time.numerator, time.denominatorPower, time.clocksPerClick, time.thirtySecondsPerQuarter}));
    track.meta(0, 0x59, bytesOf({score.key.fifths, modes::kModes[score.key.modeIndex].midiMinor ? 1 : 0}));
    for (auto change = changes.begin() + 1; change != changes.end(); ++change)
        writeTempo(track, *change);
    QByteArray bytes;
    track.appendTo(bytes, endTick(score, arrangement));
    return bytes;
}

// A track's notes in time order. They come in order of onset, so the stable
// sort keeps a note off before a note on of the same tick, and a chord struck
// again at the bar line sounds again.
void writeNotes(Track &track, const std::vector<accompaniment::PlayedNote> &notes, int channel)
{
    struct Event {
        qint64 tick;
        bool on;
        int key;
        int velocity;
    };
    std::vector<Event> events;
    events.reserve(2 * notes.size());
    for (const accompaniment::PlayedNote &note : notes) {
        events.push_back({note.onset * kTicksPerEighth, true, note.key, note.velocity});
        events.push_back({(note.onset + note.duration) * kTicksPerEighth, false, note.key, kReleaseVelocity});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) { return a.tick < b.tick; });
    for (const Event &event : events)
        track.event(event.tick, {(event.on ? 0x90 : 0x80) | channel, event.key, event.velocity});
}

QByteArray melodyData(const Score &score, const Performance &performance, const Arrangement &arrangement)
{
    Track track;
    track.meta(0, 0x03, trackName(score.title));
    track.event(0, {0xC0 | kChannel, performance.program - 1});
    writeNotes(track, accompaniment::melodyNotes(score, arrangement), kChannel);
    QByteArray bytes;
    track.appendTo(bytes, endTick(score, arrangement));
    return bytes;
}

// A track of the accompaniment: its name, its instrument and its notes.
QByteArray partData(const accompaniment::PlayedPart &part, qint64 end)
{
    Track track;
    track.meta(0, 0x03, part.name);
    track.event(0, {0xC0 | part.channel, part.program - 1});
    writeNotes(track, part.notes, part.channel);
    QByteArray bytes;
    track.appendTo(bytes, end);
    return bytes;
}

}  // namespace

bool fits(const Score &score, const Arrangement &arrangement)
{
    // A score no longer than the longest delta has no longer gap.
    return endTick(score, arrangement) <= kMaxDeltaTicks;
}

QByteArray standardMidiFile(const Score &score, const Performance &performance, const Arrangement &arrangement)
{
    const std::vector<accompaniment::PlayedPart> parts = accompaniment::playedParts(score, arrangement);
    const int tracks = 2 + int(parts.size());
    QByteArray file("MThd");
    Track::appendBigEndian(file, 6);
    file.append(bytesOf({0, 1, 0, tracks, kTicksPerQuarter >> 8, kTicksPerQuarter & 0xFF}));
    file.append(conductorData(score, performance, arrangement));
    file.append(melodyData(score, performance, arrangement));
    for (const accompaniment::PlayedPart &part : parts)
        file.append(partData(part, endTick(score, arrangement)));
    return file;
}

}  // namespace midi
