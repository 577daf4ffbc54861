// Where the game's window opens: the largest 9:16 window whose frame fits the usable area,
// centred in it, on displays from a small laptop to a portrait monitor.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/WindowFit.h"

namespace {

using engine::DesktopRect;
using engine::WindowBorders;
using engine::WindowFit;

TEST(WindowFit, TheLargestPortraitWindowWhoseFrameFitsCentredInTheUsableArea) {
    struct Case {
        const char* display;
        DesktopRect usable;
        WindowBorders borders;
        DesktopRect expected;
    } cases[] = {
        // 1366 x 768 with a 32-point panel at the top and a 30-point title bar.
        {"laptop", {0, 32, 1366, 736}, {30, 1, 1, 1}, {485, 62, 396, 705}},
        {"no frame", {0, 0, 1920, 1080}, {0, 0, 0, 0}, {656, 0, 607, 1080}},
        // A portrait monitor: the width is what limits.
        {"portrait", {0, 0, 1080, 1920}, {0, 0, 0, 0}, {0, 0, 1080, 1920}},
        {"tall and narrow", {100, 0, 450, 1920}, {0, 0, 0, 0}, {100, 560, 450, 800}},
        // A second display to the right of the first.
        {"second display", {1920, 0, 2560, 1400}, {0, 0, 0, 0}, {2806, 0, 787, 1400}},
        // Too small for anything sensible: the minimum, at the area's corner, never above it.
        {"tiny", {0, 0, 60, 40}, {10, 0, 0, 0}, {0, 10, 90, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(WindowFit::Place(c.usable, c.borders, 9, 16), c.expected);
    }
}

TEST(WindowFit, TheFrameNeverLeavesAUsableAreaThatHoldsIt) {
    for (int w = 200; w <= 4000; w += 173)
        for (int h = 300; h <= 2500; h += 131) {
            const DesktopRect usable{10, 20, w, h};
            const WindowBorders b{28, 2, 2, 2};
            const DesktopRect r = WindowFit::Place(usable, b, 9, 16);
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
            EXPECT_GE(r.x - b.left, usable.x);
            EXPECT_GE(r.y - b.top, usable.y);
            EXPECT_LE(r.x + r.width + b.right, usable.x + usable.width);
            EXPECT_LE(r.y + r.height + b.bottom, usable.y + usable.height);
            EXPECT_LE(r.width * 16, r.height * 9 + 16);  // 9:16 within a point of rounding
            EXPECT_GE(r.width * 16, r.height * 9 - 16);
        }
}

}  // namespace
