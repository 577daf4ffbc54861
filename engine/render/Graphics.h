#pragma once
#include <memory>
#include <string_view>

#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Scene;
class Camera;

// Draws a scene every frame (in the Render phase) through a backend: each enabled camera
// by depth (its background gradient, its renderers in sorting order, its image effect),
// then the screen pass of the UI. The most recently made Graphics is the current one,
// which the static services (Screenshot, Material::IsSupported) use.
class Graphics {
public:
    Graphics(Scene& scene, std::unique_ptr<RenderBackend> backend);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // The Graphics drawing now, or nullptr (no renderer at all).
    static Graphics* Current();
    // Whether a shader runs on the current backend (without one: whether the engine has it).
    static bool IsShaderSupported(std::string_view shader);

    // Builds the frame's draw list and draws it (the Render hook calls this).
    void RenderFrame();
    RenderBackend& Backend() { return *backend_; }
    Scene& GetScene() { return *scene_; }
    // The draw list of the frame drawn last.
    const DrawList& LastDrawList() const { return list_; }
    FrameStats LastFrame() const { return backend_->LastFrame(); }
    // Frames drawn so far.
    long FrameCount() const { return frames_; }

    // Pictures still being painted ahead (SpriteAtlas::PaintAhead) are placed from the second
    // frame on as they are done, and waited for from the first frame drawn this long (real
    // seconds) after the first one: frames before it draw without them (the game's first
    // frames are a black screen fading out).
    static constexpr double kPicturesDueSeconds = 0.1;

private:
    void DrawCamera(Camera& camera, bool& frameCleared);

    Scene* scene_;
    std::unique_ptr<RenderBackend> backend_;
    DrawList list_;
    int hook_ = 0;
    long frames_ = 0;
    double firstFrameTime_ = 0;
    Graphics* previous_ = nullptr;
};

}  // namespace engine
