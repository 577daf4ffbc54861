/*
 * Checks turning pictures into PNG data, the refusals of screen capture, and the choice of frame
 * rate. The encoding test decodes its own output with stb_image, so row order is judged by an
 * independent reader. Refusals are checked by return value, and by error text or log line where
 * the call gives one. The frame rate test works on static Display state, which outlives it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/Display.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Log.h"
#include "render_fixture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

using namespace engine;

namespace {

TEST(RenderScreenshot, PngKeepsTheBottomRowAtTheBottom) {
    Image img;
    img.Resize(3, 2, 3);
    img.At(0, 0)[0] = 255;  // bottom-left red
    img.At(2, 1)[2] = 255;  // top-right blue
    std::vector<uint8_t> png;
    ASSERT_TRUE(Screenshot::EncodePng(img, png));
    int w = 0, h = 0, n = 0;
    unsigned char* px =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // PNG rows run top-down: the bottom-left pixel is in the second row.
    EXPECT_EQ(px[(1 * 3 + 0) * 3 + 0], 255);
    EXPECT_EQ(px[(0 * 3 + 2) * 3 + 2], 255);
    stbi_image_free(px);
}

TEST(RenderScreenshot, BadPicturesAndPathsAreRefused) {
    std::vector<uint8_t> png;
    Image empty;
    EXPECT_FALSE(Screenshot::EncodePng(empty, png));
    Image shortBuffer;
    // Set by hand, the fields promise 10 x 10 x 3 = 300 bytes while the buffer holds 20; encoding
    // by the fields alone would read past its end.
    shortBuffer.width = 10;
    shortBuffer.height = 10;
    shortBuffer.channels = 3;
    shortBuffer.pixels.resize(20);
    EXPECT_FALSE(Screenshot::EncodePng(shortBuffer, png));
    Image ok;
    ok.Resize(2, 2, 3);
    std::string error;
    EXPECT_FALSE(Screenshot::WritePng(ok, "/no/such/folder/shot.png", error));
    EXPECT_EQ(error, "cannot write /no/such/folder/shot.png");
}

TEST(RenderScreenshot, HeadlessCaptureSaysItCannot) {
    enginetest::RenderFixture f;
    Image rgb;
    LogCapture log;
    EXPECT_FALSE(Screenshot::CaptureScreen(rgb));  // no frame yet
    f.Frame();
    EXPECT_FALSE(Screenshot::CaptureScreen(rgb));
    EXPECT_FALSE(Screenshot::Capture(600, 0, 10, 10, rgb));  // outside the screen
    EXPECT_TRUE(log.Contains("[Screenshot] No frame has been drawn to capture."));
    EXPECT_TRUE(log.Contains("[Screenshot] The null renderer has no pixels to read."));
    EXPECT_TRUE(log.Contains("[Screenshot] The rectangle lies outside the screen."));
}

TEST(RenderDisplay, TargetFrameRateFollowsTheRefreshRateUnlessSet) {
    Display::SetRefreshRate(0);
    EXPECT_EQ(Display::RefreshRate(), 60);  // unknown: 60
    struct Case {
        int set, target, effective;
    };
    // Zero and negative settings both read back as 0 and follow the refresh rate; others are held
    // to 10..1000, so 5 becomes 10.
    const Case cases[] = {{30, 30, 30}, {120, 120, 120}, {0, 0, 60},
                          {-1, 0, 60},  {5, 10, 10},     {100000, 1000, 1000}};
    for (const Case& c : cases) {
        Display::SetTargetFrameRate(c.set);
        EXPECT_EQ(Display::TargetFrameRate(), c.target);
        EXPECT_EQ(Display::EffectiveFrameRate(), c.effective);
    }
    Display::SetRefreshRate(90);
    Display::SetTargetFrameRate(0);
    EXPECT_EQ(Display::EffectiveFrameRate(), 90);
    // Returns the shared rate to unknown for later tests; the target is already 0.
    Display::SetRefreshRate(0);
}

}  // namespace
