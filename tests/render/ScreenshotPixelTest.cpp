// The renderer's real pixels: frames drawn by nerivo-sim with OpenGL and written as PNG,
// checked pixel by pixel. Runs under Xvfb and, with no display at all, through SDL's
// offscreen driver with EGL (see tests/render.cmake).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/render/gl/GlShaders.h"

#include "../common/FileHead.h"
#include "../common/PngFile.h"

namespace {

namespace fs = std::filesystem;

class RenderPixels : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("nerivo-pixels-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Runs the simulator; returns its exit status.
    static int Sim(const std::string& args) {
        std::string cmd =
            std::string(NERIVO_SIM) + " " + args + " > " + (dir_ / "sim.log").string() + " 2>&1";
        int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    static std::string SimLog() { return FileHead((dir_ / "sim.log").string()); }
    // Renders a test scene and loads the frame at time t.
    static Png Shot(const std::string& scene, double t = 0.1, const std::string& extra = "") {
        std::string file = (dir_ / (scene + ".png")).string();
        int rc = Sim("--test-scene " + scene + " --seconds 0.5 --screenshot " + std::to_string(t) +
                     ":" + file + " " + extra);
        EXPECT_EQ(rc, 0) << SimLog();
        Png png;
        EXPECT_TRUE(png.Load(file)) << file;
        return png;
    }
    static fs::path dir_;
};
fs::path RenderPixels::dir_;

TEST_F(RenderPixels, TheFrameHasTheScreenSize) {
    Png a = Shot("render");
    EXPECT_EQ(a.width, 540);
    EXPECT_EQ(a.height, 960);
    Png b = Shot("render", 0.1, "--screen 300x400");
    EXPECT_EQ(b.width, 300);
    EXPECT_EQ(b.height, 400);
}

TEST_F(RenderPixels, TheGradientRunsFromBottomToTopAndFlipsWithTheInvertFlag) {
    Png up = Shot("render");
    Png down = Shot("render-inverted");
    ASSERT_EQ(up.width, 540);
    ASSERT_EQ(down.width, 540);
    const int x = 40;
    // Red at the bottom, blue at the top, and a steady change between.
    EXPECT_GT(up.At(x, 2)[0], 240);
    EXPECT_LT(up.At(x, 2)[2], 15);
    EXPECT_GT(up.At(x, 957)[2], 240);
    EXPECT_LT(up.At(x, 957)[0], 15);
    for (int y = 100; y < 960; y += 100) {
        EXPECT_LT(up.At(x, y)[0], up.At(x, y - 100)[0]) << "y " << y;
        EXPECT_NEAR(up.At(x, y)[0] + up.At(x, y)[2], 255, 3) << "y " << y;
    }
    // Inverted: the same picture upside down.
    for (int y = 0; y < 960; y += 60) {
        EXPECT_NEAR(down.At(x, y)[0], up.At(x, 959 - y)[0], 3) << "y " << y;
        EXPECT_NEAR(down.At(x, y)[2], up.At(x, 959 - y)[2], 3) << "y " << y;
    }
}

TEST_F(RenderPixels, TheKnownSpriteIsDrawnAtItsPlace) {
    Png p = Shot("render");
    ASSERT_EQ(p.width, 540);
    // World (1, 2) with 96 pixels per unit from the screen's centre (270, 480): (366, 672);
    // the square is one unit, so 48 pixels each way.
    auto green = [&](int x, int y) {
        const unsigned char* c = p.At(x, y);
        return c[1] > 240 && c[0] < 15 && c[2] < 15;
    };
    EXPECT_TRUE(green(366, 672));
    EXPECT_TRUE(green(366 - 45, 672 - 45));
    EXPECT_TRUE(green(366 + 45, 672 + 45));
    EXPECT_FALSE(green(366 + 52, 672));
    EXPECT_FALSE(green(366, 672 - 52));
    EXPECT_FALSE(green(366 - 52, 672 + 20));
    EXPECT_FALSE(green(270, 480));
}

TEST_F(RenderPixels, TheUnderwaterEffectTintsAndBendsTheFrame) {
    Png plain = Shot("render");
    Png water = Shot("render-underwater", 0.3);
    ASSERT_EQ(water.width, 540);
    long diff = 0, blueGain = 0;
    for (int y = 0; y < 960; y += 8)
        for (int x = 0; x < 540; x += 8) {
            const unsigned char* a = plain.At(x, y);
            const unsigned char* b = water.At(x, y);
            for (int k = 0; k < 3; ++k) diff += std::abs(a[k] - b[k]);
            blueGain += (b[2] - b[0]) - (a[2] - a[0]);
        }
    EXPECT_GT(diff, 50000);  // clearly a different picture
    EXPECT_GT(blueGain, 0);  // and a bluer one
    const unsigned char* c = water.At(366, 672);
    EXPECT_GT(c[1], c[0]);  // the square still shows through
    EXPECT_GT(c[1], c[2]);
}

TEST_F(RenderPixels, ScreenshotsRepeatAndAScreenshotAfterTheRunIsAnError) {
    std::string a = (dir_ / "a.png").string(), b = (dir_ / "b.png").string();
    EXPECT_EQ(Sim("--test-scene demo --seconds 1 --screenshot 0.5:" + a + " --screenshot 1:" + b),
              0)
        << SimLog();
    Png pa, pb;
    ASSERT_TRUE(pa.Load(a));
    ASSERT_TRUE(pb.Load(b));
    EXPECT_NE(pa.rgb, pb.rgb);  // the demo moves
    EXPECT_NE(Sim("--test-scene render --seconds 0.2 --screenshot 3:" + a), 0);
    EXPECT_NE(SimLog().find("--screenshot: the run ended at 0.200 s, before 3.000 s"),
              std::string::npos)
        << SimLog();
    EXPECT_NE(Sim("--test-scene render --seconds 0.2 --screenshot 0.1:/no/such/dir/x.png"), 0);
    EXPECT_NE(SimLog().find("cannot write /no/such/dir/x.png"), std::string::npos) << SimLog();
    EXPECT_NE(Sim("--test-scene nothing --seconds 0.1"), 0);
}

TEST_F(RenderPixels, TheGameSceneRendersToo) {
    std::string f = (dir_ / "game.png").string();
    EXPECT_EQ(Sim("--seconds 0.5 --screenshot 0.5:" + f), 0) << SimLog();
    Png p;
    ASSERT_TRUE(p.Load(f));
    EXPECT_EQ(p.width, 540);
}

// The engine's shaders build and draw on an OpenGL ES 3.0 context too (the phone build).
TEST(RenderGles, EveryShaderBuildsAndTheSpriteShaderDraws) {
    std::string error;
    engine::WindowSettings ws;
    ws.hidden = true;
    ws.preferEs = true;
    ws.width = 64;
    ws.height = 64;
    auto window = engine::Window::Open(ws, error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(window->IsEs());
    auto gl = engine::GlBackend::Create(engine::GlBackend::Output::Offscreen, error);
    ASSERT_TRUE(gl) << error;
    EXPECT_TRUE(gl->IsEs());
    for (const char* name : {"sprite", "copy", "underwater"})
        EXPECT_TRUE(gl->IsShaderSupported(name)) << name;
    EXPECT_FALSE(gl->IsShaderSupported("no such shader"));
    engine::DrawList list;
    list.BeginScreenPass({64, 64});
    list.SetPassClear(true, engine::Color::Black());
    list.AddRect({{16, 16}, {48, 48}}, {}, engine::Color(1, 0.5f, 0, 1));
    list.EndPass();
    gl->DrawFrame(list, 64, 64, 0);
    engine::Image rgb;
    ASSERT_TRUE(gl->ReadPixels(0, 0, 64, 64, rgb));
    EXPECT_EQ(rgb.At(32, 32)[0], 255);
    EXPECT_NEAR(rgb.At(32, 32)[1], 128, 1);
    EXPECT_EQ(rgb.At(4, 4)[0], 0);
    EXPECT_EQ(gl->LastFrame().drawCalls, 1);
    gl.reset();
}

// A frame covered by a flat opaque rectangle is cleared to its colour instead of drawn: the
// pixels are those of drawing it (the same rectangle in two halves is no cover and is drawn).
TEST(RenderCover, ClearingForACoverGivesTheSamePixelsAsDrawingIt) {
    std::string error;
    engine::WindowSettings ws;
    ws.hidden = true;
    ws.width = 64;
    ws.height = 64;
    auto window = engine::Window::Open(ws, error);
    ASSERT_TRUE(window) << error;
    auto gl = engine::GlBackend::Create(engine::GlBackend::Output::Offscreen, error,
                                        engine::GlBackend::SpriteShader::WhenFirstDrawn);
    ASSERT_TRUE(gl) << error;
    const engine::Color cover(0.13f, 0.59f, 0.87f, 1);
    auto frame = [&](bool whole, engine::Image& rgb) -> int {
        engine::DrawList list;
        list.BeginScreenPass({64, 64});
        list.SetPassClear(true, engine::Color::Black());
        list.AddRect({{8, 8}, {40, 56}}, {}, engine::Color(1, 0.5f, 0, 1));
        if (whole) {
            list.AddSolidRect({{0, 0}, {64, 64}}, cover);
        } else {
            list.AddSolidRect({{0, 0}, {64, 32}}, cover);
            list.AddSolidRect({{0, 32}, {64, 64}}, cover);
        }
        list.AddRect({{20, 20}, {44, 44}}, {}, engine::Color(1, 1, 1, 0.5f));
        list.EndPass();
        gl->DrawFrame(list, 64, 64, 0);
        const int triangles = gl->LastFrame().triangles;
        EXPECT_TRUE(gl->ReadPixels(0, 0, 64, 64, rgb));
        return triangles;
    };
    engine::Image covered, drawn;
    EXPECT_EQ(frame(true, covered), 2);  // only the square over the cover
    EXPECT_EQ(frame(false, drawn), 8);
    EXPECT_EQ(covered.pixels, drawn.pixels);
    EXPECT_EQ(covered.At(2, 2)[2], 222);  // 0.87 of 255
    EXPECT_TRUE(gl->IsShaderSupported("sprite"));
    gl.reset();
}

}  // namespace
