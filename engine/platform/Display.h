#pragma once

namespace engine {

// The display the game runs on and the frame rate it aims for. The window keeps the
// refresh rate up to date; headless (no window) the refresh rate is 60.
class Display {
public:
    // The frame rate to aim for: 30, 60, 90, 120 or any rate from 10 to 1000; 0 or less
    // means the display's refresh rate. Applied by the window through vsync and a frame
    // limiter.
    static void SetTargetFrameRate(int fps);
    // The setting (0 when it follows the refresh rate).
    static int TargetFrameRate();
    // The rate frames are paced at: the target, or the refresh rate when there is none.
    static int EffectiveFrameRate();
    // The display's current refresh rate in Hz (60 when unknown or headless).
    static int RefreshRate();
    // Set by the window from the display mode (0 or less: unknown).
    static void SetRefreshRate(int hz);
};

}  // namespace engine
