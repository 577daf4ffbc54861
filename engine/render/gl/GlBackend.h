#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class Material;

// Draws DrawLists with OpenGL 3.3 core or OpenGL ES 3.0 (through libepoxy), on the context
// current when it is made. Textures come from the TextureStore, uploaded when they change.
class GlBackend : public RenderBackend {
public:
    // Where frames go: the window's framebuffer, or an offscreen one (the simulator).
    enum class Output { Window, Offscreen };

    // When the sprite shader, which every frame with geometry draws with, is built: at once
    // (Create fails when it does not build), or by the first frame that draws geometry, so a
    // first frame with none (a black screen) shows without waiting for the shader compiler;
    // the caller then asks IsShaderSupported("sprite") after it.
    enum class SpriteShader { Now, WhenFirstDrawn };

    // Needs a current GL 3.3 core or ES 3.0 context; nullptr with a one-line error otherwise.
    static std::unique_ptr<GlBackend> Create(Output output, std::string& error,
                                             SpriteShader sprite = SpriteShader::Now);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    const char* Name() const override { return "opengl"; }
    bool PaintsPictures() const override { return true; }
    void DrawFrame(const DrawList& list, int width, int height, float time) override;
    bool IsShaderSupported(std::string_view shader) override;
    bool ReadPixels(int x, int y, int width, int height, Image& rgb) override;
    FrameStats LastFrame() const override { return stats_; }
    // Whether the context is OpenGL ES.
    bool IsEs() const { return es_; }
    // "OpenGL 4.5 (Core Profile) Mesa ..." and the like.
    const std::string& Description() const { return description_; }

private:
    struct Program {
        unsigned id = 0;
        bool ok = false;
        std::unordered_map<std::string, int> uniforms;  // by GLSL name
        std::unordered_map<std::string, int> params;    // by material parameter name
        int Uniform(const std::string& name);
        int Param(const std::string& name);  // the location of u_<name>
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Target {
        unsigned framebuffer = 0, color = 0;
        int width = 0, height = 0;
    };
    struct Texture {
        unsigned id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
    };
    GlBackend(Output output, bool es);
    Program* ProgramFor(std::string_view shader);
    bool Build(Program& p, const char* vertex, const char* fragment, const std::string& name);
    void SyncTextures();
    void EnsureTarget(Target& t, int w, int h);
    void BindTarget(const Target* t, int w, int h);
    void DrawEffect(const Material& material, int w, int h, float time);
    // Bounds the frames the driver still has to draw: waits for the frame kFramesInFlight
    // frames back before a new one is submitted. A driver that never blocks (a software one
    // with the swap interval off, or frames that are never presented) would otherwise queue
    // frames, and a copy of their vertices each, without end.
    void WaitForOldFrame();
    void FenceFrame();
    static constexpr int kFramesInFlight = 2;

    Output output_;
    bool es_;
    std::string description_;
    std::unordered_map<std::string, Program, NameHash, std::equal_to<>> programs_;
    std::vector<Texture> textures_;
    unsigned white_ = 0, vao_ = 0, emptyVao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vboSize_ = 0, iboSize_ = 0;
    Target frame_, effect_;
    FrameStats stats_;
    std::vector<uint8_t> readScratch_;
    void* fences_[kFramesInFlight] = {};  // GLsync of the frames submitted last, in a ring
    int fence_ = 0;
};

}  // namespace engine
