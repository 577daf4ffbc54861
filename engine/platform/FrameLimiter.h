#pragma once
#include <cstdint>

namespace engine {

// Paces frames to a rate: Wait() returns when the next frame is due. After a long hitch it
// starts counting again instead of rushing to catch up.
class FrameLimiter {
public:
    // Waits until 1/fps seconds after the previous frame was due; fps <= 0 does not wait.
    // `slack` seconds are left to vsync (which waits itself) when it is on.
    void Wait(int fps, double slack = 0);
    // Seconds per frame for a rate.
    static double Interval(int fps) { return fps > 0 ? 1.0 / fps : 0.0; }

private:
    uint64_t due_ = 0;  // performance-counter ticks
};

}  // namespace engine
