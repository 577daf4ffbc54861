#pragma once

namespace engine {

// A rectangle of the desktop in window points (origin top-left, as the display server has it).
struct DesktopRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const DesktopRect&) const = default;
};

// The frame the window manager draws around a window, in points.
struct WindowBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// Where a portrait window opens: the largest size of the given shape whose frame fits the
// display's usable area (the desktop without panels and docks), centred in it.
class WindowFit {
public:
    // The smallest window it ever asks for, however small the display.
    static constexpr int kMinWidth = 90, kMinHeight = 160;

    // The window's inner rectangle (what the game draws into) for an aspect of
    // aspectWidth : aspectHeight. A usable area too small for even the minimum gives the
    // minimum at the area's top-left corner.
    static DesktopRect Place(const DesktopRect& usable, const WindowBorders& borders,
                             int aspectWidth, int aspectHeight);
};

}  // namespace engine
