// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/writers/fluid_api.h"

#include <QLibrary>

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// Guards only firstError: keepErrors can run on FluidSynth's audio thread while takeFluidError
// runs on the caller's.
std::mutex errorMutex;
QString firstError;
// Read without the mutex. load() reads it once to decide whether to silence GLib, so
// showSoundLibraryMessages must come before the first fluidApi().
bool messagesShown = false;

// FluidSynth logs from its audio thread too.
void keepErrors(int level, const char *message, void *)
{
    if (messagesShown)
        std::fprintf(stderr, "fluidsynth: %s\n", message);
    // Only panic and error lines are kept, and only the first one since the last take. Later
    // errors that follow from it do not replace the cause.
    if (level != FLUID_PANIC && level != FLUID_ERR)
        return;
    const std::lock_guard lock(errorMutex);
    if (firstError.isEmpty())
        firstError = QString::fromLocal8Bit(message);
}

// FluidSynth runs on GLib, which prints its warnings itself. The types are
// GLib's, declared here since only these two functions are needed.
void ignoreGLibMessage(const char *, int, const char *, void *) {}
int ignoreGLibRecord(int, const void *, std::size_t, void *)
{
    // The writer reports each record as handled, so GLib prints nothing of its own.
    constexpr int kHandled = 1;
    return kHandled;
}

void silenceGLib()
{
    using Handler = void (*)(const char *, int, const char *, void *);
    using Writer = int (*)(int, const void *, std::size_t, void *);
    using SetHandler = Handler (*)(Handler, void *);
    using SetWriter = void (*)(Writer, void *, void (*)(void *));
    const QString glib = QStringLiteral("glib-2.0");
    // Each GLib setter is looked up by name. If the library or the function is not found, that
    // step is skipped.
    if (const auto setHandler = reinterpret_cast<SetHandler>(QLibrary::resolve(glib, 0, "g_log_set_default_handler")))
        setHandler(ignoreGLibMessage, nullptr);
    if (const auto setWriter = reinterpret_cast<SetWriter>(QLibrary::resolve(glib, 0, "g_log_set_writer_func")))
        setWriter(ignoreGLibRecord, nullptr, nullptr);
}

std::unique_ptr<FluidApi> load(QString *error)
{
    QLibrary library(QStringLiteral("fluidsynth"), 3);
    if (!library.load()) {
        *error = QStringLiteral("FluidSynth is not installed (Debian package libfluidsynth3)");
        return nullptr;
    }
    auto api = std::make_unique<FluidApi>();
    // Stays true only if every function in the list resolves; one missing name fails the whole
    // load.
    bool complete = true;
#define TUNOVO_FLUID_RESOLVE(name)                                                                 \
    api->name = reinterpret_cast<decltype(api->name)>(library.resolve(#name));                     \
    complete = complete && api->name;
    TUNOVO_FLUID_FUNCTIONS(TUNOVO_FLUID_RESOLVE)
#undef TUNOVO_FLUID_RESOLVE
    if (!complete) {
        *error = QStringLiteral("the installed FluidSynth is too old (version 2.2 or newer needed)");
        return nullptr;
    }
    // Every level from 0 up to LAST_LOG_LEVEL is routed through keepErrors.
    for (int level = 0; level < LAST_LOG_LEVEL; ++level)
        api->fluid_set_log_function(level, keepErrors, nullptr);
    if (!messagesShown)
        silenceGLib();
    return api;
}

void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}

}  // namespace

const FluidApi *fluidApi(QString *error)
{
    // The library stays loaded for the rest of the run.
    static QString loadError;
    // Initialised once for the whole run. A failed load is not retried, and every later call gets
    // the same reason.
    static const std::unique_ptr<FluidApi> api = load(&loadError);
    if (!api)
        *error = loadError;
    return api.get();
}

QString takeFluidError()
{
    const std::lock_guard lock(errorMutex);
    // Reads and empties the error in one locked step, so each error is handed out once.
    return std::exchange(firstError, QString());
}

void showSoundLibraryMessages(bool shown)
{
    messagesShown = shown;
}

void silenceAlsaErrors()
{
    if (messagesShown)
        return;
    using ErrorHandler = void (*)(const char *, int, const char *, int, const char *, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    // If libasound version 2 or its handler setter is not found, ALSA keeps its own printing.
    const auto setHandler = reinterpret_cast<SetErrorHandler>(
        QLibrary::resolve(QStringLiteral("asound"), 2, "snd_lib_error_set_handler"));
    if (setHandler)
        setHandler(ignoreAlsaError);
}
