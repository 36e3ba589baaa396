// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/score.h"
#include "export/sound_file.h"

#include <fluidsynth.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct FluidApi;

namespace audio {

inline constexpr int kSampleRate = 44100;
inline constexpr int kTailSeconds = 1;
inline constexpr double kMaxSeconds = 60 * 60;

using FileType = SoundFile::Type;

// The length of the audio of a score: the melody and its tail.
double seconds(const Score &score, const Performance &performance);

// The sound font to use: the one asked for, else the system's General MIDI
// sound font. Nothing, with the reason in error, when there is none.
std::optional<QString> findSoundFont(const QString &requested, QString *error);

// FluidSynth with a sound font loaded, rendering at 44.1 kHz in stereo.
class Synthesizer {
public:
    static std::unique_ptr<Synthesizer> create(const QString &soundFont, QString *error);
    ~Synthesizer();
    Synthesizer(const Synthesizer &) = delete;
    Synthesizer &operator=(const Synthesizer &) = delete;

    // Renders the score and its tail as a 16-bit file into the open file
    // behind descriptor.
    bool render(const Score &score, const Performance &performance, int descriptor,
                FileType type, QString *error);
    // Plays a MIDI file through the sound device for the given seconds (its
    // length and tail), or until Ctrl+C.
    bool play(const QByteArray &midiFile, double seconds, QString *error);

private:
    explicit Synthesizer(const FluidApi &api) : m_api(api) {}

    const FluidApi &m_api;
    fluid_settings_t *m_settings = nullptr;
    fluid_synth_t *m_synth = nullptr;
};

}  // namespace audio
