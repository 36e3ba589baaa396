// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/writers/audio.h"

#include "export/model/accompaniment.h"
#include "export/model/tempo_map.h"
#include "export/writers/fluid_api.h"
#include "export/model/general_midi.h"
#include "export/writers/interruption.h"
#include "export/writers/sound_font_file.h"
#include "export/model/transposition.h"

#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <sys/stat.h>

namespace audio {

namespace {

// Debian's alternative for the General MIDI sound font comes first.
const std::array<const char *, 4> kSystemSoundFonts = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/soundfonts/default.sf2",
};

// JACK is left out: it may start a sound server of its own.
const std::array<const char *, 2> kSoundDrivers = {"pulseaudio", "alsa"};

constexpr int kFramesPerChunk = 4096;
// FluidSynth's default gain leaves room for many voices at once; a melody
// has one, and at that gain it would sound faint.
constexpr double kGain = 2.0;
constexpr int kPollMilliseconds = 20;
// FluidSynth renders in blocks of 64 frames and starts a note given between
// two blocks at the next one.
constexpr int kBlockFrames = 64;
// Below this peak (-60 dBFS of 16-bit samples) the melody cannot be heard,
// and the tail has died away.
constexpr int kAudiblePeak = 33;
// Before playing, the first minute tells whether the instrument can be heard
// without making a long melody wait.
constexpr int kSilenceCheckSeconds = 60;

QString withReason(const QString &message, const QString &reason = takeFluidError())
{
    return reason.isEmpty() ? message : message + QStringLiteral(": ") + reason;
}

// octaveHint names the --octave at which the instrument is heard, or is
// empty.
QString silenceMessage(int program, int peak, const QString &octaveHint)
{
    const double decibels = peak > 0 ? 20 * std::log10(peak / 32768.0) : -96;
    const QString octave = octaveHint.isEmpty() ? QString() : octaveHint + QStringLiteral(", ");
    return QStringLiteral("the instrument %1 (%2) is all but silent at this melody's pitches with "
                          "this sound font (peak %3 dBFS): try %4another --instrument, or a fuller "
                          "General MIDI sound font with --soundfont")
        .arg(generalmidi::instrumentName(program))
        .arg(program)
        .arg(qRound(decibels))
        .arg(octave);
}

// The octaves a melody may be moved to for an instrument that is not heard
// at its own, nearest first and lower before higher: most such instruments
// are low ones.
std::vector<int> octavesToTry(int octave)
{
    std::vector<int> octaves;
    for (int distance = 1; distance <= kHighestOctave - kLowestOctave; ++distance) {
        for (const int candidate : {octave - distance, octave + distance}) {
            if (candidate >= kLowestOctave && candidate <= kHighestOctave)
                octaves.push_back(candidate);
        }
    }
    return octaves;
}

}  // namespace

double seconds(const Score &score, const Performance &performance, const Arrangement &arrangement)
{
    return TempoMap(score, performance, arrangement).seconds(accompaniment::soundingEnd(score, arrangement));
}

std::optional<QString> findSoundFont(const QString &requested, QString *error)
{
    if (!requested.isEmpty()) {
        // Told by name, so that a device named by mistake is not even
        // opened; the file opened is checked again.
        struct stat entry {};
        const bool found = ::stat(QFile::encodeName(requested).constData(), &entry) == 0;
        if (found && S_ISREG(entry.st_mode))
            return requested;
        *error = QStringLiteral("%1: %2").arg(requested, found ? notASoundFont(entry.st_mode)
                                                               : QStringLiteral("sound font not found"));
        return std::nullopt;
    }
    for (const char *path : kSystemSoundFonts) {
        if (QFileInfo(QString::fromLatin1(path)).isFile())
            return QString::fromLatin1(path);
    }
    *error = QStringLiteral("no sound font found: install timgm6mb-soundfont or "
                            "fluid-soundfont-gm, or name one with --soundfont");
    return std::nullopt;
}

std::unique_ptr<Synthesizer> Synthesizer::create(const QString &soundFont, QString *error)
{
    const FluidApi *api = fluidApi(error);
    if (!api)
        return nullptr;
    std::unique_ptr<SoundFontFile> font = SoundFontFile::open(soundFont, error);
    if (!font)
        return nullptr;
    std::unique_ptr<Synthesizer> synthesizer(new Synthesizer(*api, std::move(font)));
    synthesizer->m_settings = api->new_fluid_settings();
    if (!synthesizer->m_settings) {
        *error = withReason(QStringLiteral("FluidSynth cannot start"));
        return nullptr;
    }
    api->fluid_settings_setnum(synthesizer->m_settings, "synth.sample-rate", kSampleRate);
    api->fluid_settings_setnum(synthesizer->m_settings, "synth.gain", kGain);
    // General MIDI sends nothing to the chorus unless a controller asks.
    api->fluid_settings_setint(synthesizer->m_settings, "synth.chorus.active", 0);
    // A melody needs the samples of one instrument, not the whole font.
    api->fluid_settings_setint(synthesizer->m_settings, "synth.dynamic-sample-loading", 1);
    synthesizer->m_synth = api->new_fluid_synth(synthesizer->m_settings);
    if (!synthesizer->m_synth) {
        *error = withReason(QStringLiteral("FluidSynth cannot start"));
        return nullptr;
    }
    const SoundFontFile &opened = *synthesizer->m_font;
    if (!SoundFontFile::addLoader(*api, synthesizer->m_settings, synthesizer->m_synth, error))
        return nullptr;
    // No preset is given to the channels yet: each would load its samples.
    takeFluidError();
    if (api->fluid_synth_sfload(synthesizer->m_synth, opened.loaderName().constData(), 0) == FLUID_FAILED) {
        *error = withReason(QStringLiteral("%1: cannot load the sound font").arg(soundFont),
                            opened.withPath(takeFluidError()));
        return nullptr;
    }
    return synthesizer;
}

Synthesizer::Synthesizer(const FluidApi &api, std::unique_ptr<SoundFontFile> font)
    : m_api(api), m_font(std::move(font))
{
}

Synthesizer::~Synthesizer()
{
    if (m_synth)
        m_api.delete_fluid_synth(m_synth);
    if (m_settings)
        m_api.delete_fluid_settings(m_settings);
}

bool Synthesizer::render(const Score &score, const Performance &performance, int descriptor,
                         FileType type, QStringList *warnings, QString *error,
                         const Arrangement &arrangement)
{
    const std::unique_ptr<SoundFile> file = SoundFile::create(descriptor, type, kSampleRate, error);
    if (!file || !file->setTitle(score.title, error))
        return false;
    int peak = 0;
    const Sink write = [&file](const qint16 *samples, int frames, QString *error) {
        return file->write(samples, frames, error);
    };
    if (!renderInto(score, performance, arrangement, write, std::numeric_limits<qint64>::max(), &peak, error)
        || !file->close(error))
        return false;
    // A melody that the player takes is not heard anyway.
    if (arrangement.practice.minusOne)
        return true;
    // Chords, bass and clicks would drown a silent melody in the peak.
    if (!accompaniment::playedParts(score, arrangement).empty() && !melodyPeak(score, performance, &peak, error))
        return false;
    if (const QString warning = warningFor(peak, score, performance, arrangement.octave); !warning.isEmpty())
        warnings->append(warning);
    return true;
}

QString Synthesizer::silenceWarning(const Score &score, const Performance &performance, const Arrangement &arrangement,
                                    QString *error)
{
    if (arrangement.practice.minusOne)
        return {};
    int peak = 0;
    QString reason;
    if (!melodyPeak(score, performance, &peak, &reason)) {
        if (error)
            *error = reason;
        return {};
    }
    return warningFor(peak, score, performance, arrangement.octave);
}

bool Synthesizer::melodyPeak(const Score &score, const Performance &performance, int *peak, QString *error)
{
    *peak = 0;
    // Rendering stops as soon as the melody is heard, mostly in its first
    // chunk, and after its first minute at the latest.
    const Sink untilHeard = [peak](const qint16 *, int, QString *) { return *peak < kAudiblePeak; };
    return renderInto(score, performance, {}, untilHeard, kSilenceCheckSeconds * kSampleRate, peak, error)
        || *peak >= kAudiblePeak;
}

QString Synthesizer::warningFor(int peak, const Score &score, const Performance &performance, int octave)
{
    // An interrupted rendering says nothing of the instrument.
    if (peak >= kAudiblePeak || interrupted())
        return {};
    for (const int candidate : octavesToTry(octave)) {
        Score moved = score;
        transposition::shiftOctaves(moved, candidate - octave);
        int movedPeak = 0;
        QString ignored;
        if (transposition::highestKey(moved) <= 127 && melodyPeak(moved, performance, &movedPeak, &ignored)
            && movedPeak >= kAudiblePeak)
            return silenceMessage(performance.program, peak, QStringLiteral("--octave %1").arg(candidate));
    }
    return silenceMessage(performance.program, peak, {});
}

void Synthesizer::alignToBlock()
{
    std::array<qint16, 2 * kBlockFrames> discarded;
    const int buffered = int((kBlockFrames - m_framesRendered % kBlockFrames) % kBlockFrames);
    m_api.fluid_synth_write_s16(m_synth, buffered, discarded.data(), 0, 2, discarded.data(), 1, 2);
    m_framesRendered += buffered;
}

bool Synthesizer::renderInto(const Score &score, const Performance &performance, const Arrangement &arrangement,
                             const Sink &sink, qint64 maxFrames, int *peak, QString *error)
{
    m_api.fluid_synth_all_sounds_off(m_synth, -1);
    // However the rendering ends, no voice may sound on into what comes
    // next: playing would free samples under it, and a rendering's peak
    // would count it. The voices stop at the next block rendered.
    const auto silence = qScopeGuard([this] {
        m_api.fluid_synth_all_sounds_off(m_synth, -1);
        alignToBlock();
        std::array<qint16, 2 * kBlockFrames> discarded;
        m_api.fluid_synth_write_s16(m_synth, kBlockFrames, discarded.data(), 0, 2, discarded.data(), 1, 2);
        m_framesRendered += kBlockFrames;
    });
    alignToBlock();
    // Choosing a program loads its samples. FluidSynth only logs a sample
    // that failed to load, and goes on without it: silent.
    takeFluidError();
    m_api.fluid_synth_program_change(m_synth, 0, performance.program - 1);
    const std::vector<accompaniment::PlayedPart> parts = accompaniment::playedParts(score, arrangement);
    // The percussion channel takes its program from the drum kits' bank.
    for (const accompaniment::PlayedPart &part : parts)
        m_api.fluid_synth_program_change(m_synth, part.channel, part.program - 1);
    if (const QString reason = takeFluidError(); !reason.isEmpty()) {
        *error = withReason(QStringLiteral("%1: cannot load the instrument's samples").arg(m_font->path()),
                            m_font->withPath(reason));
        return false;
    }
    const TempoMap tempi(score, performance, arrangement);
    // Each event is given at the block boundary nearest its time, so that a
    // note starts within half a block (0.7 ms) of it.
    const auto blockFrame = [&tempi](qint64 eighths) {
        return std::llround(tempi.seconds(eighths) * kSampleRate / kBlockFrames) * kBlockFrames;
    };

    struct Event {
        qint64 frame;
        int channel;
        int key;
        int velocity;  // 0 for a note off
        bool on;
    };
    std::vector<Event> events;
    const auto add = [&](const std::vector<accompaniment::PlayedNote> &notes, int channel) {
        for (const accompaniment::PlayedNote &note : notes) {
            events.push_back({blockFrame(note.onset), channel, note.key, note.velocity, true});
            events.push_back({blockFrame(note.onset + note.duration), channel, note.key, 0, false});
        }
    };
    add(accompaniment::melodyNotes(score, arrangement), 0);
    for (const accompaniment::PlayedPart &part : parts)
        add(part.notes, part.channel);
    // The voices' events in time order. Each voice's notes come in order of
    // onset, so the stable sort keeps a note off before the voice's note on
    // at the same time, and a chord struck again sounds again.
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) { return a.frame < b.frame; });
    // The tail starts when the last note has ended; the sound then dies away.
    const qint64 tailStart = std::max(std::llround(tempi.seconds(accompaniment::soundingEnd(score, arrangement)) * kSampleRate),
                                      events.empty() ? 0 : events.back().frame);
    const qint64 frames = std::min(maxFrames, tailStart + qint64(kMaxTailSeconds) * kSampleRate);

    // Rendered up to each event in turn, and in the tail chunk by chunk.
    std::vector<qint16> samples(2 * kFramesPerChunk);
    auto next = events.cbegin();
    for (qint64 frame = 0; frame < frames;) {
        for (; next != events.cend() && next->frame <= frame; ++next) {
            if (next->on)
                m_api.fluid_synth_noteon(m_synth, next->channel, next->key, next->velocity);
            else
                m_api.fluid_synth_noteoff(m_synth, next->channel, next->key);
        }
        qint64 until = std::min(frames, frame + kFramesPerChunk);
        if (next != events.cend())
            until = std::min(until, next->frame);
        if (frame < tailStart)
            until = std::min(until, tailStart);
        const int length = int(until - frame);
        m_api.fluid_synth_write_s16(m_synth, length, samples.data(), 0, 2, samples.data(), 1, 2);
        m_framesRendered += length;
        int chunkPeak = 0;
        for (int i = 0; i < 2 * length; ++i)
            chunkPeak = std::max(chunkPeak, std::abs(int(samples[i])));
        *peak = std::max(*peak, chunkPeak);
        if (interrupted()) {
            *error = QStringLiteral("interrupted");
            return false;
        }
        if (!sink(samples.data(), length, error))
            return false;
        // A whole chunk below -60 dBFS: every part has died away.
        if (frame >= tailStart && chunkPeak < kAudiblePeak)
            break;
        frame = until;
    }
    return true;
}

bool Synthesizer::play(const QByteArray &midiFile, double seconds, QString *error, const Progress &progress)
{
    fluid_audio_driver_t *driver = nullptr;
    silenceAlsaErrors();
    for (const char *name : kSoundDrivers) {
        m_api.fluid_settings_setstr(m_settings, "audio.driver", name);
        driver = m_api.new_fluid_audio_driver(m_settings, m_synth);
        if (driver)
            break;
    }
    if (!driver) {
        *error = withReason(QStringLiteral("no sound device"));
        return false;
    }
    fluid_player_t *player = m_api.new_fluid_player(m_synth);
    const bool started = player
        && m_api.fluid_player_add_mem(player, midiFile.constData(), size_t(midiFile.size())) == FLUID_OK
        && m_api.fluid_player_play(player) == FLUID_OK;
    if (started) {
        // The player keeps its status at "playing" for a while after the
        // last note; the melody's own length tells when the notes are over,
        // the voices when their sound has died away.
        QElapsedTimer clock;
        clock.start();
        const auto sounding = [&] {
            const qint64 elapsed = clock.elapsed();
            return elapsed < qint64(seconds * 1000)
                || (elapsed < qint64((seconds + kMaxTailSeconds) * 1000)
                    && m_api.fluid_synth_get_active_voice_count(m_synth) > 0);
        };
        while (sounding() && !interrupted()) {
            if (progress)
                progress(clock.elapsed() / 1000.0);
            QThread::msleep(kPollMilliseconds);
        }
        m_api.fluid_player_stop(player);
    } else {
        *error = withReason(QStringLiteral("cannot play the melody"));
    }
    m_api.fluid_synth_all_sounds_off(m_synth, -1);
    // The audio thread drives the player: it must have stopped before the
    // player goes, or it may still call into the freed player.
    m_api.delete_fluid_audio_driver(driver);
    if (player)
        m_api.delete_fluid_player(player);
    return started;
}

}  // namespace audio
