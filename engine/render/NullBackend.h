#pragma once
#include "engine/render/RenderBackend.h"

namespace engine {

// The headless backend: nothing is drawn, but every frame is counted as the GL backend
// would draw it (draw calls, vertices), so batching is measurable without a GPU.
class NullBackend : public RenderBackend {
public:
    const char* Name() const override { return "null"; }
    bool PaintsPictures() const override { return false; }
    void DrawFrame(const DrawList& list, int width, int height, float time) override;
    // The engine's own shaders are taken as supported.
    bool IsShaderSupported(std::string_view shader) override;
    bool ReadPixels(int, int, int, int, Image&) override { return false; }
    FrameStats LastFrame() const override { return stats_; }

private:
    FrameStats stats_;
};

}  // namespace engine
