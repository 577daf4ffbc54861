/*
 * Gives the scene a renderer and takes the requested screenshots. Without requests a null backend
 * is enough and no window is opened; with them a hidden window and an offscreen OpenGL backend are
 * set up. Init must succeed before AfterFrame is called, since that reads the scene's clock.
 * AfterFrame walks the sorted requests with one index, and Finish uses the same index to tell
 * whether some were left over.
 */
#include "sim/SimRenderer.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/Window.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/scene/Scene.h"

namespace nerivo {

SimRenderer::SimRenderer() = default;

SimRenderer::~SimRenderer() {
    graphics_.reset();  // before the GL context goes
    window_.reset();
}

bool SimRenderer::Init(engine::Scene& scene, const SimOptions& options, std::string& error) {
    scene_ = &scene;
    pending_ = options.screenshots;
    // AfterFrame looks only at the next request, so they must be in time order. The stable sort
    // keeps requests for the same time in command-line order.
    std::stable_sort(
        pending_.begin(), pending_.end(),
        [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.time < b.time; });
    if (pending_.empty()) {
        graphics_ =
            std::make_unique<engine::Graphics>(scene, std::make_unique<engine::NullBackend>());
        return true;
    }
    engine::WindowSettings ws;
    ws.title = "nerivo-sim";
    ws.width = options.screenWidth;
    ws.height = options.screenHeight;
    ws.hidden = true;
    ws.resizable = false;
    window_ = engine::Window::Open(ws, error);
    if (!window_) {
        error = "--screenshot needs OpenGL: " + error;
        return false;
    }
    auto backend = engine::GlBackend::Create(engine::GlBackend::Output::Offscreen, error);
    if (!backend) {
        error = "--screenshot needs OpenGL: " + error;
        return false;
    }
    graphics_ = std::make_unique<engine::Graphics>(scene, std::move(backend));
    return true;
}

bool SimRenderer::AfterFrame(std::string& error) {
    const double now = scene_->clock().RealTime();
    // A loop, since several requests can fall due in one frame; they then show the same picture.
    // The small tolerance keeps rounding in the clock from pushing a shot one frame later.
    while (next_ < pending_.size() && pending_[next_].time <= now + 1e-9) {
        const ScreenshotRequest& r = pending_[next_++];
        engine::Image rgb;
        if (!engine::Screenshot::CaptureScreen(rgb)) {
            error = "--screenshot: the frame at " + std::to_string(r.time) + " s cannot be read";
            return false;
        }
        if (!engine::Screenshot::WritePng(rgb, r.file, error)) {
            error = "--screenshot: " + error;
            return false;
        }
    }
    return true;
}

// Reports only the first request not taken, which is the earliest one left. A very long file name
// is cut off by the buffer.
bool SimRenderer::Finish(std::string& error) const {
    if (next_ >= pending_.size()) return true;
    char buf[160];
    std::snprintf(buf, sizeof buf, "--screenshot: the run ended at %.3f s, before %.3f s (%s)",
                  scene_ ? scene_->clock().RealTime() : 0.0, pending_[next_].time,
                  pending_[next_].file.c_str());
    error = buf;
    return false;
}

}  // namespace nerivo
