#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/TextureStore.h"

namespace engine {

class Material;

// How a piece of geometry mixes with what is behind it. Both modes share one GPU blend
// state (premultiplied alpha), so alpha and additive geometry batch together.
enum class BlendMode : uint8_t { Alpha, Additive };

// One vertex as the GPU takes it. `color` is premultiplied RGBA8 (red in the lowest byte);
// additive geometry carries alpha 0. Build it with DrawList::PackColor.
struct DrawVertex {
    float x, y, z;
    float u, v;
    uint32_t color;
};

// A region of a texture: what a sprite or a glyph draws from.
struct TextureRegion {
    TextureId texture = 0;
    Rect uv{{0, 0}, {1, 1}};  // texture coordinates, (0,0) bottom-left
};

// A pass of the frame: geometry drawn with one projection into one target.
struct DrawPass {
    enum class Kind : uint8_t {
        Geometry,  // the pass's batches, drawn with viewProjection
        Effect,    // the effect source drawn to the frame through a material
    };
    enum class Target : uint8_t { Frame, EffectSource };
    Kind kind = Kind::Geometry;
    Target target = Target::Frame;
    bool clear = false;
    Color clearColor = Color::Black();
    Mat4 viewProjection;
    const Material* material = nullptr;  // Effect passes
    uint32_t firstBatch = 0, batchCount = 0;
};

// A run of indices drawn with one call: one texture, one clip rectangle.
struct DrawBatch {
    TextureId texture = 0;
    int clip = -1;  // index into Clips(), -1: none
    uint32_t firstIndex = 0, indexCount = 0;
};

// The geometry of one frame, in passes. Renderers add triangles to the current pass with a
// sorting key (sorting layer, order in layer, then distance); when a pass ends its pieces
// are put in that order and neighbours with the same texture and clip merge into one batch,
// so a frame costs a handful of draw calls. Memory is reused from frame to frame: after the
// first frames nothing is allocated.
//
// Screen space (the UI pass): positions are pixels with the origin at the bottom left, the
// same as Input; sorting keys are usually left at 0 so geometry draws in submission order.
//
// A flat, opaque quad of the white texel that covers the whole frame (a full black screen)
// hides everything drawn before it: when a pass into the frame ends with one in it, what lies
// under it is dropped and the pass starts by clearing to its colour instead, which gives the
// same pixels with no geometry drawn; so is what lies wholly off the view over it.
class DrawList {
public:
    DrawList();

    // Empties the list for a new frame (keeps its memory).
    void Clear();

    // --- the sorting key and clip applied to what is added next -----------------------------
    // Sorting layer and order in layer of the following geometry.
    void SetSorting(int sortingLayer, int sortingOrder);
    // Tie-break inside one layer and order: larger distances draw first (perspective passes).
    void SetDistance(float distance) { distance_ = distance; }
    // Clips the following geometry to a rectangle in pixels (intersected with the current
    // clip); screen passes only. Pop restores the previous clip.
    void PushClip(Rect pixels);
    void PopClip();

    // --- adding geometry --------------------------------------------------------------------
    // Reserves vertexCount vertices and indexCount indices for one piece drawn from `texture`;
    // fill both (the pointers stay valid until the next Add). Indices are relative to the
    // first reserved vertex.
    struct Mesh {
        DrawVertex* vertices;
        uint32_t* indices;
        uint32_t baseVertex;
    };
    Mesh Add(TextureId texture, int vertexCount, int indexCount);
    // A quad from four corners (bottom-left, bottom-right, top-right, top-left) and a region.
    void AddQuad(const Vec3 corners[4], const TextureRegion& region, Color color,
                 BlendMode blend = BlendMode::Alpha);
    // An axis-aligned rectangle (pixels in screen passes, world units otherwise) at depth z.
    void AddRect(const Rect& rect, const TextureRegion& region, Color color,
                 BlendMode blend = BlendMode::Alpha, float z = 0);
    // A solid rectangle (the white texel).
    void AddSolidRect(const Rect& rect, Color color, float z = 0);

    // Packs a straight-alpha colour for a vertex (premultiplied; additive gets alpha 0).
    static uint32_t PackColor(Color c, BlendMode blend);

    // --- passes (the renderer's frame driver uses these) --------------------------------------
    // Starts a geometry pass; ends the previous one.
    void BeginPass(const Mat4& viewProjection, DrawPass::Target target, bool clear = false,
                   Color clearColor = Color::Black());
    // Starts a screen-space pass for a screen of the given size in pixels.
    void BeginScreenPass(Vec2 screenSize, DrawPass::Target target = DrawPass::Target::Frame);
    // Sets whether the current pass starts by clearing its target.
    void SetPassClear(bool clear, Color color = Color::Black());
    // Adds an effect pass: the effect source drawn to the frame through a material
    // (clearFrame: the frame is cleared first, when nothing has been drawn to it yet).
    void AddEffectPass(const Material& material, bool clearFrame = false,
                       Color clearColor = Color::Black());
    // Sorts and batches the current pass.
    void EndPass();

    const std::vector<DrawPass>& Passes() const { return passes_; }
    const std::vector<DrawBatch>& Batches() const { return batches_; }
    const std::vector<DrawVertex>& Vertices() const { return vertices_; }
    // The indices in drawing order (valid after EndPass).
    const std::vector<uint32_t>& Indices() const { return sortedIndices_; }
    const std::vector<Rect>& Clips() const { return clips_; }
    // Draw calls the list needs (batches plus one per effect pass).
    int DrawCallCount() const;

private:
    struct Piece {
        uint64_t key;  // layer, order, distance
        uint32_t sequence;
        TextureId texture;
        int clip;
        uint32_t firstIndex, indexCount;
        uint32_t baseVertex;
    };
    uint64_t CurrentKey() const;
    // Whether a piece is a flat opaque white-texel quad covering the whole clip volume of the
    // pass; its colour (straight, alpha 1) in `color`.
    bool Covers(const Piece& p, const Mat4& viewProjection, Color& color) const;
    // Whether every triangle of a piece lies off the view of the pass.
    bool OffView(const Piece& p, const Mat4& viewProjection) const;
    // Whether every pass before the current one draws only into what a cover of the frame
    // hides (an effect source counts when its effect pass comes before the current pass).
    bool EarlierPassesHidden() const;

    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<uint32_t> sortedIndices_;
    std::vector<Piece> pieces_;
    std::vector<DrawPass> passes_;
    std::vector<DrawBatch> batches_;
    std::vector<Rect> clips_;
    std::vector<int> clipStack_;
    size_t passFirstPiece_ = 0;
    bool passOpen_ = false;
    int sortingLayer_ = 0, sortingOrder_ = 0;
    float distance_ = 0;
};

}  // namespace engine
