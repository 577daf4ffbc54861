#include "engine/input/Input.h"

namespace engine {

void Input::FeedDown(Vec2 screen) {
    if (held_) return;  // a second press without a release is the same touch
    if (up_) upThenDown_ = true;
    down_ = true;
    held_ = true;
    position_ = screen;
    pressPosition_ = screen;
}

void Input::FeedMove(Vec2 screen) {
    position_ = screen;
}

void Input::FeedUp(Vec2 screen) {
    if (!held_) return;
    held_ = false;
    up_ = true;
    position_ = screen;
    // A frame may end the touch held since earlier, begin a tap and end it too: the release
    // kept is the first touch's.
    if (!upThenDown_) releasePosition_ = screen;
}

void Input::EndFrame() {
    down_ = false;
    up_ = false;
    upThenDown_ = false;
    back_ = false;
}

}  // namespace engine
