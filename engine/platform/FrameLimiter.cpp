#include "engine/platform/FrameLimiter.h"

#include <SDL.h>

namespace engine {

void FrameLimiter::Wait(int fps, double slack) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t now = SDL_GetPerformanceCounter();
    if (fps <= 0) {
        due_ = now;
        return;
    }
    double interval = Interval(fps) - slack;
    if (interval <= 0) {
        due_ = now;
        return;
    }
    const uint64_t step = static_cast<uint64_t>(interval * static_cast<double>(freq));
    uint64_t target = due_ + step;
    // Far behind (a hitch, or the first frame): start again from now.
    if (due_ == 0 || now > target + step * 4) {
        due_ = now;
        return;
    }
    if (now < target) {
        // Sleep most of the way, then spin the last millisecond for precision.
        double left = static_cast<double>(target - now) / static_cast<double>(freq);
        if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        while (SDL_GetPerformanceCounter() < target) {
        }
    }
    due_ = target;
}

}  // namespace engine
