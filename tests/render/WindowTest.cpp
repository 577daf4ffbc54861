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

}  // namespace
