// The window on a real (virtual or offscreen) display: its drawable becomes the screen
// size, pointer events arrive in screen pixels with the origin at the bottom left, F11
// switches full screen, closing ends the loop.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/platform/Window.h"
#include "engine/scene/Scene.h"

namespace {

struct PlatformWindow : testing::Test {
    std::unique_ptr<engine::Window> window;
    engine::Scene scene;
    void SetUp() override {
        std::string error;
        engine::WindowSettings ws;
        ws.hidden = true;
        ws.width = 270;
        ws.height = 480;
        window = engine::Window::Open(ws, error);
        ASSERT_TRUE(window) << error;
    }
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
};

TEST_F(PlatformWindow, TheDrawableIsTheScreenSizeAndTheRefreshRateIsKnown) {
    EXPECT_TRUE(window->PollEvents(scene));
    EXPECT_EQ(scene.ScreenSize(), (engine::Vec2{static_cast<float>(window->DrawableWidth()),
                                                static_cast<float>(window->DrawableHeight())}));
    EXPECT_GE(window->DrawableWidth(), 270);
    EXPECT_GT(engine::Display::RefreshRate(), 0);
}

TEST_F(PlatformWindow, PointerEventsArriveInScreenPixelsFromTheBottomLeft) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    down.button.x = 10;
    down.button.y = 30;
    Push(down);
    ASSERT_TRUE(window->PollEvents(scene));
    const float scale = static_cast<float>(window->DrawableHeight()) / 480.f;
    EXPECT_TRUE(scene.input().GetPointerDown());
    EXPECT_FLOAT_EQ(scene.input().PressPosition().x, 10 * scale);
    EXPECT_FLOAT_EQ(scene.input().PressPosition().y, (480 - 30) * scale);
}

TEST_F(PlatformWindow, F11TogglesFullScreenAndQuitEndsTheLoop) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    Push(key);
    EXPECT_TRUE(window->PollEvents(scene));
    bool after = window->IsFullscreen();
    Push(key);
    EXPECT_TRUE(window->PollEvents(scene));
    EXPECT_NE(window->IsFullscreen(), after);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(window->PollEvents(scene));
}

// The game's window on this display (1366 x 768 in its own run under Xvfb, where a window
// centred at 540 x 960 once opened at y = -96): 9:16, as large as the usable area allows,
// wholly inside it, and resizable with the layout following the new drawable.
TEST(FittedWindow, OpensAsLargeAsTheUsableAreaAllowsAndWhollyVisible) {
    std::string error;
    engine::WindowSettings ws;
    ws.fitDisplay = true;
    auto window = engine::Window::Open(ws, error);
    ASSERT_TRUE(window) << error;
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(w), &usable), 0);
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &width, &height);
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right);
    EXPECT_GE(x - left, usable.x);
    EXPECT_GE(y - top, usable.y);
    EXPECT_LE(x + width + right, usable.x + usable.w);
    EXPECT_LE(y + height + bottom, usable.y + usable.h);
    EXPECT_NEAR(static_cast<double>(width) / height, 9.0 / 16.0, 0.01);
    // The largest: the frame meets the usable area's top and bottom (or its sides).
    EXPECT_TRUE(height + top + bottom == usable.h || width + left + right == usable.w)
        << width << " x " << height << " in " << usable.w << " x " << usable.h;
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE);
    engine::Scene scene;
    SDL_SetWindowSize(w, width / 2, height / 2);
    SDL_PumpEvents();
    ASSERT_TRUE(window->PollEvents(scene));
    EXPECT_EQ(scene.ScreenSize(), (engine::Vec2{static_cast<float>(window->DrawableWidth()),
                                                static_cast<float>(window->DrawableHeight())}));
    EXPECT_LT(scene.ScreenSize().y, static_cast<float>(height));
}

}  // namespace
