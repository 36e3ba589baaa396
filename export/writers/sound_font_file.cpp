// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/writers/sound_font_file.h"

#include "export/writers/fluid_api.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// FluidSynth tries its own loaders too when ours fails, and they open the
// name as a file: under /dev/null, which is no folder, nothing can be
// opened. The name carries the descriptor and what the file was when it was
// checked: its size and when it was last written.
constexpr char kWrittenName[] = "/dev/null/sound-font/%d/%lld/%lld.%09ld/%llu";
constexpr char kReadName[] = "/dev/null/sound-font/%d/%lld/%lld.%ld/%llu%n";

struct Identity {
    int descriptor = -1;
    long long size = 0;
    long long modifiedSeconds = 0;
    long modifiedNanoseconds = 0;

    bool operator==(const Identity &) const = default;
};

QByteArray nameFor(const Identity &identity)
{
    // Each font a name of its own: FluidSynth caches samples by name.
    static std::atomic<unsigned long long> serial = 0;
    char name[160];
    std::snprintf(name, sizeof name, kWrittenName, identity.descriptor, identity.size, identity.modifiedSeconds,
                  identity.modifiedNanoseconds, ++serial);
    return QByteArray(name);
}

Identity identityOf(int descriptor, const struct stat &file)
{
    return {descriptor, static_cast<long long>(file.st_size), static_cast<long long>(file.st_mtim.tv_sec),
            file.st_mtim.tv_nsec};
}

// One reading of the font by FluidSynth, with a position of its own.
struct Reader {
    int descriptor;
    long long size;
    long long position;
};

// Fails, as a missing file would, when the name is not one of ours or the
// file was written to since it was checked: FluidSynth's headers of it would
// no longer fit its samples.
void *openFont(const char *name)
{
    Identity expected;
    unsigned long long serial = 0;
    int length = 0;
    if (std::sscanf(name, kReadName, &expected.descriptor, &expected.size, &expected.modifiedSeconds,
                    &expected.modifiedNanoseconds, &serial, &length) != 5
        || name[length] != '\0')
        return nullptr;
    struct stat file {};
    if (::fstat(expected.descriptor, &file) != 0 || !S_ISREG(file.st_mode)
        || identityOf(expected.descriptor, file) != expected)
        return nullptr;
    return new (std::nothrow) Reader{expected.descriptor, expected.size, 0};
}

int readFont(void *buffer, fluid_long_long_t count, void *handle)
{
    auto *reader = static_cast<Reader *>(handle);
    if (count < 0 || count > reader->size - reader->position)
        return FLUID_FAILED;
    auto *bytes = static_cast<char *>(buffer);
    for (fluid_long_long_t done = 0; done < count;) {
        const ssize_t got = ::pread(reader->descriptor, bytes + done, size_t(count - done), reader->position + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return FLUID_FAILED;  // the file shrank, or cannot be read
        done += got;
    }
    reader->position += count;
    return FLUID_OK;
}

int seekFont(void *handle, fluid_long_long_t offset, int origin)
{
    auto *reader = static_cast<Reader *>(handle);
    const long long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? reader->position : reader->size;
    if ((origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) || offset < -base
        || offset > reader->size - base)
        return FLUID_FAILED;
    reader->position = base + offset;
    return FLUID_OK;
}

fluid_long_long_t tellFont(void *handle)
{
    return static_cast<Reader *>(handle)->position;
}

int closeFont(void *handle)
{
    delete static_cast<Reader *>(handle);
    return FLUID_OK;
}

// What every SoundFont starts with: a RIFF chunk of the form "sfbk".
bool startsAsSoundFont(int descriptor)
{
    char head[12];
    return ::pread(descriptor, head, sizeof head, 0) == ssize_t(sizeof head) && std::memcmp(head, "RIFF", 4) == 0
        && std::memcmp(head + 8, "sfbk", 4) == 0;
}

}  // namespace

QString notASoundFont(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder, not a sound font");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO (named pipe), not a sound font");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device, not a sound font");
    return QStringLiteral("not a regular file, not a sound font");
}

std::unique_ptr<SoundFontFile> SoundFontFile::open(const QString &path, QString *error)
{
    const auto cannotRead = [&path](int number) {
        return QStringLiteral("%1: cannot read the sound font: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(number)));
    };
    // Not waiting for a writer, should a FIFO have taken the font's place.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        const int number = errno;
        *error = number == ENOENT ? QStringLiteral("%1: sound font not found").arg(path) : cannotRead(number);
        return nullptr;
    }
    struct stat file {};
    if (::fstat(descriptor, &file) != 0)
        *error = cannotRead(errno);
    else if (!S_ISREG(file.st_mode))
        *error = QStringLiteral("%1: %2").arg(path, notASoundFont(file.st_mode));
    else if (!startsAsSoundFont(descriptor))
        *error = QStringLiteral("%1: not a SoundFont file").arg(path);
    else
        return std::unique_ptr<SoundFontFile>(
            new SoundFontFile(path, descriptor, nameFor(identityOf(descriptor, file))));
    ::close(descriptor);
    return nullptr;
}

SoundFontFile::SoundFontFile(const QString &path, int descriptor, QByteArray loaderName)
    : m_path(path), m_descriptor(descriptor), m_loaderName(std::move(loaderName))
{
}

SoundFontFile::~SoundFontFile()
{
    ::close(m_descriptor);
}

bool SoundFontFile::addLoader(const FluidApi &api, fluid_settings_t *settings, fluid_synth_t *synth, QString *error)
{
    fluid_sfloader_t *loader = api.new_fluid_defsfloader(settings);
    if (!loader) {
        *error = QStringLiteral("FluidSynth cannot start: %1").arg(takeFluidError());
        return false;
    }
    if (api.fluid_sfloader_set_callbacks(loader, openFont, readFont, seekFont, tellFont, closeFont) != FLUID_OK) {
        api.delete_fluid_sfloader(loader);
        *error = QStringLiteral("FluidSynth cannot start: it reads sound fonts only by name");
        return false;
    }
    // The synthesizer owns the loader from here on.
    api.fluid_synth_add_sfloader(synth, loader);
    return true;
}

QString SoundFontFile::withPath(QString fluidMessage) const
{
    return fluidMessage.replace(QString::fromLatin1(m_loaderName), m_path);
}
