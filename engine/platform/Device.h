#pragma once
#include <functional>
#include <string>

namespace engine {

// Device services: vibration and opening a link. On the desktop there is no vibration motor,
// so Vibrate only counts (tests read the count).
class Device {
public:
    static void Vibrate();
    static int VibrationCount();
    // Opens an http(s) link in the user's browser; false for any other scheme, a link with
    // blanks or control characters, or on failure. The link is handed to the system's opener
    // as one argument: no shell ever reads it.
    static bool OpenURL(const std::string& url);
    // Whether a link is one OpenURL hands on.
    static bool IsWebLink(const std::string& url);
    // Replaces what opens a checked link (the simulator only logs it); an empty function
    // restores the system's browser.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    static constexpr size_t kMaxUrlLength = 2048;
};

}  // namespace engine
