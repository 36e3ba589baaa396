// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/midi_writer.h"

#include <QtEndian>

#include <algorithm>

namespace midi {

namespace {

constexpr int kChannel = 0;  // channel 1
constexpr int kReleaseVelocity = 64;
constexpr int kMinorModeIndex = 5;
constexpr int kTicksPerEighth = kTicksPerQuarter / kEighthsPerQuarter;

// MIDI clocks (24 a quarter note) between metronome clicks: a click on each
// dotted quarter of 6/8 and on each half note of 2/2.
int clocksPerClick(const TimeSignature &time)
{
    if (time.is(6, 8))
        return 36;
    if (time.is(2, 2))
        return 48;
    return 24;
}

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

QByteArray conductorData(const Score &score, int tempo)
{
    Track track;
    const quint32 microsecondsPerQuarter = 60'000'000 / tempo;
    track.meta(0, 0x51, bytesOf({int(microsecondsPerQuarter >> 16) & 0xFF,
                                 int(microsecondsPerQuarter >> 8) & 0xFF,
                                 int(microsecondsPerQuarter) & 0xFF}));
    int beatTypePower = 0;
    while ((1 << beatTypePower) < score.time.beatType)
        ++beatTypePower;
    // Eight 32nd notes a quarter note.
    track.meta(0, 0x58, bytesOf({score.time.beats, beatTypePower, clocksPerClick(score.time), 8}));
    track.meta(0, 0x59, bytesOf({score.key.fifths, score.key.modeIndex == kMinorModeIndex ? 1 : 0}));
    QByteArray bytes;
    track.appendTo(bytes, score.eighths() * kTicksPerEighth);
    return bytes;
}

QByteArray melodyData(const Score &score, const Performance &performance)
{
    Track track;
    track.meta(0, 0x03, trackName(score.title));
    track.event(0, {0xC0 | kChannel, performance.program - 1});
    for (const SoundingNote &note : score.soundingNotes()) {
        track.event(note.onset * kTicksPerEighth, {0x90 | kChannel, note.midi, kVelocity});
        track.event((note.onset + note.duration) * kTicksPerEighth,
                    {0x80 | kChannel, note.midi, kReleaseVelocity});
    }
    QByteArray bytes;
    track.appendTo(bytes, score.eighths() * kTicksPerEighth);
    return bytes;
}

}  // namespace

bool fits(const Score &score)
{
    // A score no longer than the longest delta has no longer gap.
    return score.eighths() * kTicksPerEighth <= kMaxDeltaTicks;
}

QByteArray standardMidiFile(const Score &score, const Performance &performance)
{
    QByteArray file("MThd");
    Track::appendBigEndian(file, 6);
    file.append(bytesOf({0, 1, 0, 2, kTicksPerQuarter >> 8, kTicksPerQuarter & 0xFF}));
    file.append(conductorData(score, performance.tempo));
    file.append(melodyData(score, performance));
    return file;
}

}  // namespace midi
