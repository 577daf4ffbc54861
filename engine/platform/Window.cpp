/*
 * Opens an SDL window with an OpenGL context, feeds its events to a scene and paces its frames.
 * Open builds everything in order: video subsystem, window, context, placement, swap interval.
 * After that a frame loop calls PollEvents, draws, and calls Present. The display's refresh rate
 * is kept in Display rather than here; Open and window moves update it, and Present compares the
 * target rate with the one last applied to choose between vsync and the limiter.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/platform/WindowFit.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// A variable that is set but empty counts as no server.
bool HasDisplayServer() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// The attributes are SDL-wide and read when the context is created, so each attempt sets all three
// again, leaving nothing over from a failed one. Returns null when the system cannot provide the
// version.
SDL_GLContext TryContext(SDL_Window* w, bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    return SDL_GL_CreateContext(w);
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& s, std::string& error) {
    // A driver named in the environment is left to SDL. The offscreen hint has to be given before
    // SDL_InitSubSystem, which picks the driver.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((!driver || !*driver) && !HasDisplayServer())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL uses these when it creates the window, so they come before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    const bool fit = s.fitDisplay && !s.fullscreen;
    // A fitted window appears only once it has its place.
    if (s.hidden || fit) flags |= SDL_WINDOW_HIDDEN;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // From here on an early return destroys win, and its destructor releases whatever was opened
    // and balances SDL_InitSubSystem. The SDL error is copied before that cleanup runs.
    auto win = std::unique_ptr<Window>(new Window());
    win->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(s.width, 16), std::max(s.height, 16), flags);
    if (!win->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Desktop GL 3.3 core first (or ES first when asked), then the other.
    bool es = s.preferEs;
    SDL_GLContext ctx = TryContext(win->window_, es);
    if (!ctx) {
        es = !es;
        ctx = TryContext(win->window_, es);
    }
    if (!ctx) {
        error = std::string("cannot make an OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    win->context_ = ctx;
    // Records the kind of context obtained, which may differ from the one preferred.
    win->es_ = es;
    win->fullscreen_ = s.fullscreen;
    SDL_GL_MakeCurrent(win->window_, ctx);
    if (s.resizable)
        SDL_SetWindowMinimumSize(win->window_, WindowFit::kMinWidth, WindowFit::kMinHeight);
    if (fit) {
        win->FitDisplay(s.width, s.height);
        if (!s.hidden) {
            SDL_ShowWindow(win->window_);
            // The window manager's frame is known once the window is mapped: fit again with it.
            SDL_PumpEvents();
            win->FitDisplay(s.width, s.height);
        }
    }
    // The refresh rate must be known first, because ApplySwapInterval compares the target with it.
    win->UpdateRefreshRate();
    win->ApplySwapInterval();
    return win;
}

// Also runs on a half-opened window, hence the null checks. The context goes before the window it
// was made for.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Sizes and places the window by WindowFit::Place. For 540:960 in a usable area of 1920 by 1080 at
// the origin, with a 30-point top border only, the height is 1050, the width 1050 * 540 / 960 =
// 590, and the position (665, 30).
void Window::FitDisplay(int aspectWidth, int aspectHeight) {
    int display = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect usable;
    // An unknown display falls back to the first one; without usable bounds the window keeps its
    // size and place.
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) return;
    WindowBorders b;
    // When the borders cannot be read, the fit counts no frame at all.
    if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) b = {};
    DesktopRect r =
        WindowFit::Place({usable.x, usable.y, usable.w, usable.h}, b, aspectWidth, aspectHeight);
    SDL_SetWindowSize(window_, r.width, r.height);
    SDL_SetWindowPosition(window_, r.x, r.y);
}

// Never below 1, so the scene is not given an empty screen.
int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w > 0 ? w : 1;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h > 0 ? h : 1;
}

std::string Window::Driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

// Passes 0 to Display when SDL cannot tell the display or its mode.
void Window::UpdateRefreshRate() {
    SDL_DisplayMode mode;
    int index = SDL_GetWindowDisplayIndex(window_);
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0)
        Display::SetRefreshRate(mode.refresh_rate);
    else
        Display::SetRefreshRate(0);
}

int Window::RefreshRate() const {
    return Display::RefreshRate();
}

// Present calls this every frame, so an unchanged target returns before touching the driver.
void Window::ApplySwapInterval() {
    int rate = Display::EffectiveFrameRate();
    if (rate == appliedRate_) return;
    appliedRate_ = rate;
    // Vsync paces frames when the target is the display's rate; otherwise the limiter does.
    vsync_ = rate == Display::RefreshRate() && SDL_GL_SetSwapInterval(1) == 0;
    // With interval 0 the swap does not wait for the display, leaving the pacing to the limiter.
    if (!vsync_) SDL_GL_SetSwapInterval(0);
}

// The flag changes only when SDL succeeds, so the next F11 still toggles from the real state.
void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    else
        Log::Write(std::string("[Window] Cannot switch full screen: ") + SDL_GetError());
}

bool Window::PollEvents(Scene& scene) {
    bool open = true;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Mouse events come in points, while the scene works in pixels. With a 540 by 960 window and a
    // 1080 by 1920 drawable both factors are 2, so a click at (100, 60) becomes (200, 1800).
    const float sx = static_cast<float>(DrawableWidth()) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(DrawableHeight()) / static_cast<float>(std::max(wh, 1));
    // Window points (origin top-left) to drawable pixels (origin bottom-left).
    auto toScreen = [&](int x, int y) {
        return Vec2{static_cast<float>(x) * sx, static_cast<float>(wh - y) * sy};
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Only the result changes; events still queued are handled before returning.
                open = false;
                break;
            case SDL_KEYDOWN:
                // Key repeats are ignored, or holding F11 would flip the mode back and forth.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!fullscreen_);
                // Esc is the phone's back button (and the back key where there is one).
                if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
                    !e.key.repeat)
                    scene.input().FeedBack();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    scene.input().FeedDown(toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    scene.input().FeedUp(toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                scene.input().FeedMove(toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        scene.SetApplicationFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        scene.SetApplicationFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        scene.SetApplicationPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        scene.SetApplicationPaused(false);
                        break;
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    case SDL_WINDOWEVENT_MOVED:
                        // The window may now be on a display with another rate; the next Present
                        // applies any change in the target.
                        UpdateRefreshRate();
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    // Done after the queue is drained, on every call, so a resize reaches the scene without an
    // event case of its own.
    scene.SetScreenSize(DrawableWidth(), DrawableHeight());
    return open;
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
    // Comes before the wait because it may change vsync_, which decides the slack given to the
    // limiter.
    ApplySwapInterval();
    // With vsync the swap waits; the limiter only guards against drivers that do not.
    limiter_.Wait(Display::EffectiveFrameRate(), vsync_ ? 0.002 : 0.0);
}

}  // namespace engine
