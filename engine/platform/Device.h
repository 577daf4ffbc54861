#pragma once
#include <string>

namespace engine {

// Device services: vibration and opening a link. On the desktop there is no vibration motor,
// so Vibrate only counts (tests read the count).
class Device {
public:
    static void Vibrate();
    static int VibrationCount();
    // Opens an http(s) link in the user's browser; false for any other scheme or on failure.
    static bool OpenURL(const std::string& url);
};

}  // namespace engine
