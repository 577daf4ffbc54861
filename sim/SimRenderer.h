#pragma once
#include <memory>
#include <string>
#include <vector>

#include "sim/SimOptions.h"

namespace engine {
class Scene;
class Window;
class Graphics;
}  // namespace engine

namespace nerivo {

// The simulator's drawing: a null renderer normally; with --screenshot, real frames drawn
// with OpenGL offscreen (a hidden window under X, or SDL's offscreen driver with EGL when
// there is no display), captured at the requested times and written as PNG files.
class SimRenderer {
public:
    SimRenderer();
    ~SimRenderer();
    SimRenderer(const SimRenderer&) = delete;
    SimRenderer& operator=(const SimRenderer&) = delete;

    // Sets up drawing for the scene; false with a one-line error.
    bool Init(engine::Scene& scene, const SimOptions& options, std::string& error);
    // After each frame: writes the screenshots that fell due; false with an error.
    bool AfterFrame(std::string& error);
    // At the end of the run: false when a requested screenshot was never taken.
    bool Finish(std::string& error) const;

private:
    engine::Scene* scene_ = nullptr;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::Graphics> graphics_;
    std::vector<ScreenshotRequest> pending_;  // sorted by time
    size_t next_ = 0;
};

}  // namespace nerivo
