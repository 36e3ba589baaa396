// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fluidsynth.h>

#include <QString>

// The FluidSynth functions that audio and playing use. FluidSynth is opened
// at run time, and only for them: linking it would load its sound and window
// system libraries into every MIDI or MusicXML export and double its
// start-up time.
#define TUNOVO_FLUID_FUNCTIONS(X)                                                                  \
    X(fluid_set_log_function)                                                                      \
    X(new_fluid_settings)                                                                          \
    X(delete_fluid_settings)                                                                       \
    X(fluid_settings_setstr)                                                                       \
    X(fluid_settings_setnum)                                                                       \
    X(fluid_settings_setint)                                                                       \
    X(new_fluid_synth)                                                                             \
    X(delete_fluid_synth)                                                                          \
    X(new_fluid_defsfloader)                                                                       \
    X(delete_fluid_sfloader)                                                                       \
    X(fluid_sfloader_set_callbacks)                                                                \
    X(fluid_synth_add_sfloader)                                                                    \
    X(fluid_synth_sfload)                                                                          \
    X(fluid_synth_program_change)                                                                  \
    X(fluid_synth_noteon)                                                                          \
    X(fluid_synth_noteoff)                                                                         \
    X(fluid_synth_all_sounds_off)                                                                  \
    X(fluid_synth_write_s16)                                                                       \
    X(fluid_synth_get_active_voice_count)                                                          \
    X(new_fluid_audio_driver)                                                                      \
    X(delete_fluid_audio_driver)                                                                   \
    X(new_fluid_player)                                                                            \
    X(delete_fluid_player)                                                                         \
    X(fluid_player_add_mem)                                                                        \
    X(fluid_player_play)                                                                           \
    X(fluid_player_stop)

struct FluidApi {
#define TUNOVO_FLUID_POINTER(name) decltype(&::name) name = nullptr;
    TUNOVO_FLUID_FUNCTIONS(TUNOVO_FLUID_POINTER)
#undef TUNOVO_FLUID_POINTER
};

// FluidSynth, opened on first use with its log silenced, or nullptr with the
// reason in error.
const FluidApi *fluidApi(QString *error);

// The first error FluidSynth logged since the previous call, or an empty
// text: the cause, where what failed because of it follows.
QString takeFluidError();

// Keeps the sound library's own error printing off the terminal while
// FluidSynth looks for a sound device, unless its messages are shown.
void silenceAlsaErrors();

// Whether FluidSynth's and GLib's own log lines reach standard error. Off by
// default: the program says what failed in its own words. Call before the
// first fluidApi().
void showSoundLibraryMessages(bool shown);
