#include "engine/audio/QuietAudioLibraries.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// The shape of ALSA's error handler (snd_lib_error_handler_t), so no ALSA header is needed.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    // OpenAL Soft reaches ALSA through libasound.so.2, linked or loaded at probing time; this
    // is the same instance, kept loaded for the life of the process so the handler stays.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;  // no ALSA on this machine: nothing to quieten
    void* symbol = dlsym(alsa, "snd_lib_error_set_handler");
    if (!symbol) return;
    AlsaSetErrorHandler set = nullptr;
    std::memcpy(&set, &symbol, sizeof set);
    set(&IgnoreAlsaError);
}

}  // namespace

void QuietAudioLibraries::Apply() {
    static bool applied = false;
    if (applied) return;
    applied = true;
    // OpenAL Soft reads its log level once, at its first call; 0 prints nothing.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    SilenceAlsa();
}

}  // namespace engine
