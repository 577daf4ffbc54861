#pragma once
#include <memory>
#include <string>

#include "engine/platform/FrameLimiter.h"

struct SDL_Window;

namespace engine {

class Scene;

// How the window opens.
struct WindowSettings {
    std::string title = "Nerivo";
    int width = 540, height = 960;  // window size in points (portrait)
    // Opens instead at the largest size of width:height whose frame fits the display's
    // usable area, centred in it (the game's window; the simulator's keeps its size).
    bool fitDisplay = false;
    bool resizable = true;
    bool fullscreen = false;
    bool hidden = false;    // no visible window (the simulator renders offscreen)
    bool preferEs = false;  // ask for OpenGL ES 3.0 first
};

// The game's window with its OpenGL context (3.3 core, or ES 3.0 where that is what the
// system has). Without a display server it uses SDL's offscreen driver with EGL. The
// drawable size in pixels (high-DPI aware) is the scene's screen size. F11 toggles full
// screen. Frames are paced to Display::EffectiveFrameRate() by vsync and a frame limiter.
class Window {
public:
    // Opens the window and makes its context current; nullptr with a one-line error.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size of the drawable in pixels.
    int DrawableWidth() const;
    int DrawableHeight() const;
    // Handles the pending events: pointer input, resizes, focus and minimising, F11. Sets
    // the scene's screen size. Returns false once the user closes the window.
    bool PollEvents(Scene& scene);
    void SetFullscreen(bool on);
    bool IsFullscreen() const { return fullscreen_; }
    // Shows the frame drawn and waits until the next one is due.
    void Present();
    // The refresh rate of the display the window is on (60 when unknown).
    int RefreshRate() const;
    // Whether the context is OpenGL ES.
    bool IsEs() const { return es_; }
    // The SDL video driver in use ("x11", "wayland", "offscreen", ...).
    std::string Driver() const;

private:
    Window() = default;
    void UpdateRefreshRate();
    void FitDisplay(int aspectWidth, int aspectHeight);
    void ApplySwapInterval();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false, es_ = false, vsync_ = false;
    int appliedRate_ = -1;
    FrameLimiter limiter_;
};

}  // namespace engine
