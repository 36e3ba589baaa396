// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fluidsynth.h>

#include <QByteArray>
#include <QString>

#include <memory>

#include <sys/types.h>

struct FluidApi;

// What a file of this kind, other than a regular file, is: the reason it
// is refused as a sound font ("a FIFO (named pipe), not a sound font").
QString notASoundFont(mode_t mode);

// A sound font opened once and checked while open. FluidSynth reads it
// through this descriptor only, its headers when the font is loaded and its
// samples whenever an instrument is chosen: a font replaced by name in
// between cannot change what FluidSynth reads.
class SoundFontFile {
public:
    // Opens path and checks the open file: a regular file that begins as a
    // SoundFont does. Nothing, with the reason in error, when it is not one.
    static std::unique_ptr<SoundFontFile> open(const QString &path, QString *error);
    ~SoundFontFile();
    Q_DISABLE_COPY(SoundFontFile)

    // Adds to synth a loader that reads sound fonts through their
    // descriptors, to be tried before FluidSynth's own.
    static bool addLoader(const FluidApi &api, fluid_settings_t *settings, fluid_synth_t *synth,
                          QString *error);

    // The name to give fluid_synth_sfload for this font. Only the loader
    // above knows it, and no file can have it.
    const QByteArray &loaderName() const { return m_loaderName; }
    const QString &path() const { return m_path; }
    // FluidSynth's message with the loader's name replaced by the font's.
    QString withPath(QString fluidMessage) const;

private:
    SoundFontFile(const QString &path, int descriptor, QByteArray loaderName);

    QString m_path;
    int m_descriptor;
    QByteArray m_loaderName;
};
