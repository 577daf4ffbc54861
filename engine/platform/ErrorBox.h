#pragma once
#include <string>

namespace engine {

// Why the game cannot go on, told to a player: always on standard error, and in a message box
// as well when someone is there to close it. A box nobody can close (a virtual display, a
// benchmark's probe) would hold the process for ever, so it is shown only on a display that is
// named and not headless, and never when the caller says no one is watching.
class ErrorBox {
public:
    // Prints "program: text" on standard error; with `box`, shows the text under `title` in a
    // modal box too when BoxCanBeSeen(), and returns once it is closed.
    static void Report(const char* program, const char* title, const std::string& text, bool box);
    // Whether a box would reach a person: a display is named (X11 or Wayland) and SDL is not
    // told to use a headless video driver.
    static bool BoxCanBeSeen();
};

}  // namespace engine
