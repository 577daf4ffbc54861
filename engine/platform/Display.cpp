/*
 * Holds the target frame rate and the last reported refresh rate in two file-wide values, where a
 * target of 0 means the refresh rate decides.
 */
#include "engine/platform/Display.h"

#include <algorithm>

namespace engine {

namespace {
int g_target = 0;
int g_refresh = 60;
}  // namespace

void Display::SetTargetFrameRate(int fps) {
    // 0 and below become 0, while 5 is raised to 10 and 2000 lowered to 1000.
    g_target = fps <= 0 ? 0 : std::clamp(fps, 10, 1000);
}
int Display::TargetFrameRate() {
    return g_target;
}
int Display::EffectiveFrameRate() {
    return g_target > 0 ? g_target : g_refresh;
}
int Display::RefreshRate() {
    return g_refresh;
}
void Display::SetRefreshRate(int hz) {
    g_refresh = hz > 0 ? std::min(hz, 1000) : 60;
}

}  // namespace engine
