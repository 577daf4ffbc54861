#pragma once

#include <cstdint>

// The options record, as stored in "gameOptions.ozu". Plain data; the members are stored in this
// order.
struct GameOptions {
    bool DragInverted = false;    // pull back to aim forward
    bool ShowTouchPoint = false;  // show the touch markers
    std::int32_t FrameRate = 0;   // target frame rate; 0 means the display's refresh rate

    bool operator==(const GameOptions&) const = default;
};
