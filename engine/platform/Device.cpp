#include "engine/platform/Device.h"

#include <SDL.h>

namespace engine {

namespace {
int g_vibrations = 0;
}

void Device::Vibrate() { ++g_vibrations; }
int Device::VibrationCount() { return g_vibrations; }

bool Device::OpenURL(const std::string& url) {
    // Only web links: a setting must never be able to run a program or open a local file.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
#if SDL_VERSION_ATLEAST(2, 0, 14)
    return SDL_OpenURL(url.c_str()) == 0;
#else
    return false;
#endif
}

}  // namespace engine
