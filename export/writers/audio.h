// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/model/arrangement.h"
#include "export/model/score.h"
#include "export/writers/sound_file.h"

#include <fluidsynth.h>

#include <QByteArray>
#include <QString>

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct FluidApi;
class SoundFontFile;

namespace audio {

inline constexpr int kSampleRate = 44100;
// After the last note the sound dies away: the audio goes on until it is
// below -60 dBFS, for at most kMaxTailSeconds.
inline constexpr int kMaxTailSeconds = 10;
inline constexpr double kMaxSeconds = 60 * 60;

using FileType = SoundFile::Type;

// The length of the music of a score: up to the end of its last sounding
// note, count-in, chords, bass and click included, each time round of the
// loop at its own tempo (rests after it are not rendered). The audio adds
// the tail.
double seconds(const Score &score, const Performance &performance, const Arrangement &arrangement = {});

// The sound font to use: the one asked for, else the system's General MIDI
// sound font. Nothing, with the reason in error, when there is none.
std::optional<QString> findSoundFont(const QString &requested, QString *error);

// FluidSynth with a sound font loaded, rendering at 44.1 kHz in stereo. The
// font is opened once: FluidSynth reads its samples through that open file.
class Synthesizer {
public:
    static std::unique_ptr<Synthesizer> create(const QString &soundFont, QString *error);
    ~Synthesizer();
    Q_DISABLE_COPY(Synthesizer)

    // Renders the score, its arrangement and its tail as a 16-bit file,
    // titled after the melody, into the open file behind descriptor. A
    // warning is added when the melody's instrument is all but silent;
    // samples that cannot be loaded fail the rendering.
    bool render(const Score &score, const Performance &performance, int descriptor,
                FileType type, QStringList *warnings, QString *error,
                const Arrangement &arrangement = {});
    // The warning that render() would give, found by rendering the melody's
    // first minute to nowhere; empty when the melody can be heard, and when
    // it cannot be rendered: then error, if given, says why.
    QString silenceWarning(const Score &score, const Performance &performance, const Arrangement &arrangement = {},
                           QString *error = nullptr);
    // Told, while playing, the seconds played so far.
    using Progress = std::function<void(double seconds)>;
    // Plays a MIDI file through the sound device for the given seconds (its
    // length) and until its sound has died away, or until Ctrl+C.
    bool play(const QByteArray &midiFile, double seconds, QString *error, const Progress &progress = {});

private:
    using Sink = std::function<bool(const qint16 *samples, int frames, QString *error)>;

    Synthesizer(const FluidApi &api, std::unique_ptr<SoundFontFile> font);
    // Renders the score chunk by chunk into sink, up to the end of its
    // tail or maxFrames; the loudest sample in peak.
    bool renderInto(const Score &score, const Performance &performance, const Arrangement &arrangement,
                    const Sink &sink, qint64 maxFrames, int *peak, QString *error);
    // The loudest sample of the melody alone in peak, up to where it is
    // heard or to the end of its first minute; false when it cannot be
    // rendered.
    bool melodyPeak(const Score &score, const Performance &performance, int *peak, QString *error);
    // The warning for a melody that cannot be heard, naming the --octave
    // that makes it heard where one does; empty when the melody is heard.
    QString warningFor(int peak, const Score &score, const Performance &performance, int octave);
    // Consumes what FluidSynth has buffered, so that the next frame starts
    // one of its blocks.
    void alignToBlock();

    const FluidApi &m_api;
    // Closed after the synthesizer that reads it is gone.
    std::unique_ptr<SoundFontFile> m_font;
    qint64 m_framesRendered = 0;
    fluid_settings_t *m_settings = nullptr;
    fluid_synth_t *m_synth = nullptr;
};

}  // namespace audio
