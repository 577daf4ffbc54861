#pragma once
#include <string_view>

#include "engine/render/Image.h"

namespace engine {

class DrawList;

// What one frame cost.
struct FrameStats {
    int drawCalls = 0;
    int passes = 0;
    int vertices = 0;
    int triangles = 0;
    int textureUploads = 0;
};

// Where a DrawList turns into pixels. Game code never sees a backend: the GL backend
// draws with OpenGL, the null backend (headless) only counts.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual const char* Name() const = 0;
    // Whether pictures are painted into textures (the null backend only needs sizes).
    virtual bool PaintsPictures() const = 0;
    // Draws a frame of width x height pixels; `time` (real seconds) drives effects.
    virtual void DrawFrame(const DrawList& list, int width, int height, float time) = 0;
    // Whether a shader of that name compiles and links here.
    virtual bool IsShaderSupported(std::string_view shader) = 0;
    // Reads a rectangle (origin bottom-left) of the frame drawn last as 8-bit RGB; false
    // when there are no pixels to read.
    virtual bool ReadPixels(int x, int y, int width, int height, Image& rgb) = 0;
    // The cost of the frame drawn last.
    virtual FrameStats LastFrame() const = 0;
};

}  // namespace engine
