/*
 * Prints a fatal message to standard error and, when the environment suggests a visible display,
 * repeats it in a modal SDL box.
 */
#include "engine/platform/ErrorBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace engine {

namespace {
// A variable that is set but empty counts as not set.
bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && value[0] != '\0';
}
}  // namespace

void ErrorBox::Report(const char* program, const char* title, const std::string& text, bool box) {
    std::fprintf(stderr, "%s: %s\n", program, text.c_str());
    // Flushed before the box, which blocks until it is closed.
    std::fflush(stderr);
    if (box && BoxCanBeSeen())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text.c_str(), nullptr);
}

bool ErrorBox::BoxCanBeSeen() {
    // The driver is checked first, so a headless one rules the box out even when DISPLAY is set.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
        const std::string_view d(driver);
        if (d == "dummy" || d == "offscreen" || d == "evdev") return false;
    }
    return Named("DISPLAY") || Named("WAYLAND_DISPLAY");
}

}  // namespace engine
