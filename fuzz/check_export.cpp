// SPDX-License-Identifier: GPL-3.0-or-later
// A melody file through what tunovo-export does before it writes: reading,
// the score in measures, the MIDI file and the MusicXML score, all in
// memory, each checked against the score and the listing it came from.
#include "fuzz/checks.h"

#include "export/model/listing_notes.h"
#include "export/job/melody_loading.h"
#include "export/writers/midi_writer.h"
#include "export/writers/musicxml_writer.h"
#include "export/model/score.h"
#include "record/record_layout.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <optional>
#include <vector>

namespace {

// A MIDI note as the file holds it, in ticks.
struct MidiNote {
    // off stays 0 while the note sounds; readTrack sets it when the matching note-off arrives.
    qint64 on = 0;
    qint64 off = 0;
    int key = 0;
};

// Reads a MIDI file's bytes from the front; every read is bounds-checked.
class MidiReader {
public:
    // The view does not own the bytes, so they must outlive the reader.
    explicit MidiReader(QByteArrayView bytes) : m_bytes(bytes) {}

    // True only once every byte has been consumed, which is how checkMidi finds trailing bytes.
    bool atEnd() const { return m_pos == m_bytes.size(); }
    qsizetype position() const { return m_pos; }

    // Gives the next byte as 0 to 255 and moves on. At the end it gives nothing and the position
    // stays where it is.
    std::optional<int> byte()
    {
        if (m_pos >= m_bytes.size())
            return std::nullopt;
        return quint8(m_bytes[m_pos++]);
    }
    // The most significant byte comes first, so the bytes 00 00 00 06 give 6. When the bytes run
    // out, those already read stay consumed.
    std::optional<quint32> bigEndian(int count)
    {
        quint32 value = 0;
        for (int i = 0; i < count; ++i) {
            const std::optional<int> next = byte();
            if (!next)
                return std::nullopt;
            value = (value << 8) | quint32(*next);
        }
        return value;
    }
    // Each byte adds seven bits, and a set high bit means another byte follows: 0x81 0x00 gives
    // 128. After four bytes that all have the high bit set, it stops and gives nothing without
    // reading a fifth.
    std::optional<qint64> variableLength()
    {
        qint64 value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::optional<int> next = byte();
            if (!next)
                return std::nullopt;
            value = (value << 7) | (*next & 0x7F);
            if (!(*next & 0x80))
                return value;
        }
        return std::nullopt;  // longer than a MIDI file allows
    }
    // On a mismatch or too few bytes the position does not move.
    bool tag(QByteArrayView expected)
    {
        if (m_bytes.size() - m_pos < expected.size() || m_bytes.sliced(m_pos, expected.size()) != expected)
            return false;
        m_pos += expected.size();
        return true;
    }
    // A negative count, or one past the last byte, is refused and leaves the position unchanged.
    bool skip(qint64 count)
    {
        if (count < 0 || count > m_bytes.size() - m_pos)
            return false;
        m_pos += count;
        return true;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// notes are listed in the order their note-offs occur. endTick is the absolute tick of the
// end-of-track event.
struct Track {
    std::vector<MidiNote> notes;
    qint64 endTick = 0;
};

// One track: delta-timed events, each with its own status byte, ending with
// exactly one end-of-track event at the track's last byte.
std::optional<Track> readTrack(MidiReader &in, QString *fault)
{
    // The chunk length gives the track's last byte. Every event must lie inside it.
    const std::optional<quint32> length = in.bigEndian(4);
    if (!length) {
        *fault = QStringLiteral("a track has no length");
        return std::nullopt;
    }
    // An event that runs past end makes the loop exit, or fails the end-of-track position check
    // below.
    const qsizetype end = in.position() + qsizetype(*length);
    Track track;
    qint64 tick = 0;
    // Holds at most one note, so a track whose notes overlap is refused.
    std::optional<MidiNote> sounding;
    while (in.position() < end) {
        const std::optional<qint64> delta = in.variableLength();
        const std::optional<int> status = in.byte();
        if (!delta || !status) {
            *fault = QStringLiteral("an event is cut short");
            return std::nullopt;
        }
        // The deltas add up to each event's absolute tick.
        tick += *delta;
        // A meta event has a type byte, a variable-length size and that many data bytes, which are
        // skipped.
        if (*status == 0xFF) {
            const std::optional<int> type = in.byte();
            const std::optional<qint64> size = in.variableLength();
            if (!type || !size || !in.skip(*size)) {
                *fault = QStringLiteral("a meta event is cut short");
                return std::nullopt;
            }
            // End-of-track must carry no data, end exactly at the track's last byte, and come
            // after every note has ended.
            if (*type == 0x2F) {
                if (in.position() != end || *size != 0) {
                    *fault = QStringLiteral("the end of a track is not its last event");
                    return std::nullopt;
                }
                if (sounding) {
                    *fault = QStringLiteral("a note still sounds at the end of the track");
                    return std::nullopt;
                }
                track.endTick = tick;
                return track;
            }
        } else if (*status == 0xC0) {
            if (!in.byte()) {
                *fault = QStringLiteral("a program change is cut short");
                return std::nullopt;
            }
        } else if (*status == 0x90 || *status == 0x80) {
            const std::optional<int> key = in.byte();
            const std::optional<int> velocity = in.byte();
            if (!key || !velocity || *key > 127 || *velocity > 127) {
                *fault = QStringLiteral("a note event is cut short or out of range");
                return std::nullopt;
            }
            if (*status == 0x90) {
                // A note-on must come at the writer's kVelocity while no other note sounds.
                if (sounding || *velocity != kVelocity) {
                    *fault = QStringLiteral("a note starts while another sounds, or at a wrong velocity");
                    return std::nullopt;
                }
                sounding = MidiNote{tick, 0, *key};
            } else {
                // A note-off must name the sounding key. Its velocity is only range-checked.
                if (!sounding || sounding->key != *key) {
                    *fault = QStringLiteral("a note ends that does not sound");
                    return std::nullopt;
                }
                sounding->off = tick;
                track.notes.push_back(*sounding);
                sounding.reset();
            }
        } else {
            *fault = QStringLiteral("an unexpected status byte 0x%1").arg(*status, 0, 16);
            return std::nullopt;
        }
    }
    *fault = QStringLiteral("a track has no end-of-track event within its length");
    return std::nullopt;
}

// Writes the score with a default Performance, then reads the result back. It expects a format 1
// header with two tracks at kTicksPerQuarter per quarter. The first track holds no notes, and the
// second holds exactly the score's sounding notes at their ticks. Returns an empty string when all
// of it holds.
QString checkMidi(const Score &score)
{
    const QByteArray file = midi::standardMidiFile(score, Performance());
    MidiReader in(file);
    // Header chunk: length 6, format 1, 2 tracks, then the division.
    if (!in.tag("MThd") || in.bigEndian(4) != 6u || in.bigEndian(2) != 1u || in.bigEndian(2) != 2u
        || in.bigEndian(2) != quint32(midi::kTicksPerQuarter))
        return QStringLiteral("the MIDI header is wrong");
    constexpr qint64 kTicksPerEighth = midi::kTicksPerQuarter / kEighthsPerQuarter;
    // Both tracks must end where the score ends. For example, a score of 16 eighths ends at 16 ×
    // kTicksPerEighth.
    const qint64 endTick = score.eighths() * kTicksPerEighth;
    std::vector<MidiNote> notes;
    for (int i = 0; i < 2; ++i) {
        if (!in.tag("MTrk"))
            return QStringLiteral("MIDI track %1 is missing").arg(i + 1);
        QString fault;
        const std::optional<Track> track = readTrack(in, &fault);
        if (!track)
            return QStringLiteral("MIDI track %1: %2").arg(i + 1).arg(fault);
        if (track->endTick != endTick)
            return QStringLiteral("MIDI track %1 ends at tick %2, not %3")
                .arg(i + 1).arg(track->endTick).arg(endTick);
        if (i == 0 && !track->notes.empty())
            return QStringLiteral("the first MIDI track holds notes");
        // Each pass overwrites notes, so only the second track's notes are compared below.
        notes = track->notes;
    }
    if (!in.atEnd())
        return QStringLiteral("bytes follow the last MIDI track");

    const std::vector<SoundingNote> sounding = score.soundingNotes();
    if (notes.size() != sounding.size())
        return QStringLiteral("the MIDI file holds %1 notes, the score %2")
            .arg(notes.size()).arg(sounding.size());
    // Notes are paired in order. A note at onset 4 lasting 2 eighths must sound from tick 4 ×
    // kTicksPerEighth to tick 6 × kTicksPerEighth.
    for (size_t i = 0; i < notes.size(); ++i) {
        const SoundingNote &note = sounding[i];
        if (notes[i].key != note.midi || notes[i].on != note.onset * kTicksPerEighth
            || notes[i].off != (note.onset + note.duration) * kTicksPerEighth)
            return QStringLiteral("MIDI note %1 differs from the score").arg(i);
    }
    return {};
}

// Notes follow one another without gaps from the start, none crosses a bar
// line, the last measure is full, and ties join pieces of the same pitch.
QString checkMeasures(const Score &score, const std::vector<ListingEntry> &entries)
{
    // The measure length in eighths. Each check below works in eighths.
    const int measure = score.time.eighths();
    if (measure < 1)
        return QStringLiteral("a measure holds no eighth note");
    qint64 position = 0;
    for (size_t i = 0; i < score.notes.size(); ++i) {
        const ScoreNote &note = score.notes[i];
        // Each note starts where the one before ended. Its duration lies from 1 up to one measure.
        if (note.onset != position || note.duration < 1 || note.duration > measure)
            return QStringLiteral("score note %1 does not follow the one before").arg(i);
        // With a measure of 6, a note at onset 10 lasting 3 gives 10 % 6 + 3 = 7, which is more
        // than 6, so it crosses the bar line.
        if (note.onset % measure + note.duration > measure)
            return QStringLiteral("score note %1 crosses a bar line").arg(i);
        if (note.rest && (note.tieStart || note.tieStop))
            return QStringLiteral("score rest %1 is tied").arg(i);
        // A note is tie-stopped exactly when the note before is tie-started, and both must have
        // the same pitch.
        const bool tiedFromBefore = i > 0 && score.notes[i - 1].tieStart;
        if (note.tieStop != tiedFromBefore
            || (tiedFromBefore && score.notes[i - 1].pitch.midi != note.pitch.midi))
            return QStringLiteral("score note %1 is tied wrongly").arg(i);
        position += note.duration;
    }
    if (!score.notes.empty() && score.notes.back().tieStart)
        return QStringLiteral("the last score note is tied to nothing");
    if (position % measure != 0)
        return QStringLiteral("the last measure is not full");

    // The listing's durations, multiplied by kEighthsPerQuarter, give the eighths it lasts.
    qint64 listed = 0;
    size_t notesListed = 0;
    for (const ListingEntry &entry : entries) {
        listed += entry.duration * kEighthsPerQuarter;
        notesListed += entry.isRest() ? 0 : 1;
    }
    // The score may pad out its last measure, but by less than one measure. With a measure of 6
    // and a listing of 10 eighths, only 12 passes.
    if (position < listed || position - listed >= measure)
        return QStringLiteral("the score lasts %1 eighths for a listing of %2").arg(position).arg(listed);
    // The number of notes that sound must equal the listing's entries that are not rests.
    if (score.soundingNotes().size() != notesListed)
        return QStringLiteral("the score sounds another number of notes than the listing holds");
    return {};
}

// Counts note and measure start elements anywhere in the document. A read error ends the loop, and
// it is reported before any count is compared.
QString checkMusicXml(const Score &score)
{
    QXmlStreamReader xml(musicxml::partwiseScore(score, Performance()));
    size_t notes = 0;
    qint64 measures = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"note")
            ++notes;
        else if (xml.name() == u"measure")
            ++measures;
    }
    if (xml.hasError())
        return QStringLiteral("the MusicXML is not well-formed: %1").arg(xml.errorString());
    // Rests are note elements too, so every score note is counted, tied pieces included.
    if (notes != score.notes.size())
        return QStringLiteral("the MusicXML holds %1 notes, the score %2").arg(notes).arg(score.notes.size());
    // For example, 24 eighths in measures of 6 must give 4 measures.
    if (measures != score.eighths() / score.time.eighths())
        return QStringLiteral("the MusicXML holds %1 measures for %2 eighths")
            .arg(measures).arg(score.eighths());
    return {};
}

}  // namespace

namespace fuzzchecks {

// Returns an empty string when the input passes. A melody the loader refuses passes only if it
// gives a reason.
QString checkExport(QByteArrayView bytes)
{
    // The exporter reads melody files by name; the file lives no longer
    // than the process.
    static QTemporaryDir folder;
    // Every call writes to the same name and overwrites the input before it.
    const QString path = folder.filePath(QStringLiteral("melody.tnf"));
    {
        // The inner scope closes the file before the loader opens it by name.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size())
            return QStringLiteral("the input could not be written to %1").arg(path);
    }
    QString error;
    const std::optional<MelodySource> source = loadMelodyFile(path, &error);
    if (!source)
        return error.isEmpty() ? QStringLiteral("a melody was refused without a reason") : QString();

    QStringList warnings;
    const Score score = buildScore(*source, &warnings);
    QStringList listingWarnings;
    // The listing is read apart from the score, so that checkMeasures can compare their lengths
    // and note counts. Warnings from both readings are not checked.
    const std::vector<ListingEntry> entries =
        readListing(source->listing, source->fileName, recordlayout::kFirstListingLine + 1,
                    &listingWarnings);
    if (QString fault = checkMeasures(score, entries); !fault.isEmpty())
        return fault;
    // The MIDI file is checked only for scores that midi::fits accepts.
    if (midi::fits(score))
        if (QString fault = checkMidi(score); !fault.isEmpty())
            return fault;
    return checkMusicXml(score);
}

}  // namespace fuzzchecks
