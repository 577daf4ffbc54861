/*
 * Collects triangles piece by piece into shared vertex and index arrays, and turns them into
 * sorted, batched draws when a pass ends. Add stamps each piece with the sorting state and clip of
 * that moment; EndPass sorts the pass's pieces, merges neighbours that share texture and clip, and
 * records the batch range in the pass. Starting another pass ends the open one, but the last pass
 * of a frame needs its own EndPass before its batches exist. EndPass can also throw away earlier
 * passes and pieces when an opaque quad hides them.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/render/ClipOutside.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

// Starting capacity only, the lists grow past it: 4096 quads at 4 vertices and 6 indices each come
// to 16384 and 24576.
DrawList::DrawList() {
    vertices_.reserve(16384);
    indices_.reserve(24576);
    sortedIndices_.reserve(24576);
    pieces_.reserve(4096);
    passes_.reserve(16);
    batches_.reserve(64);
    clips_.reserve(16);
    clipStack_.reserve(16);
}

// Emptied vectors keep their memory, so a list reused for each frame soon stops allocating. A pass
// still open is dropped without being ended, and pointers handed out by Add are no longer valid.
void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    sortedIndices_.clear();
    pieces_.clear();
    passes_.clear();
    batches_.clear();
    clips_.clear();
    clipStack_.clear();
    passFirstPiece_ = 0;
    passOpen_ = false;
    sortingLayer_ = sortingOrder_ = 0;
    distance_ = 0;
}

// Applies to pieces added from now on; BeginPass sets both back to 0.
void DrawList::SetSorting(int sortingLayer, int sortingOrder) {
    sortingLayer_ = sortingLayer;
    sortingOrder_ = sortingOrder;
}

// Nested clips intersect: 50..150 pushed inside 0..100 becomes 50..100. The stack holds indices
// into clips_, where rectangles stay after a pop, because pieces and batches refer to them by
// index.
void DrawList::PushClip(Rect pixels) {
    if (!clipStack_.empty()) {
        const Rect& outer = clips_[static_cast<size_t>(clipStack_.back())];
        pixels.min = {std::max(pixels.min.x, outer.min.x), std::max(pixels.min.y, outer.min.y)};
        pixels.max = {std::min(pixels.max.x, outer.max.x), std::min(pixels.max.y, outer.max.y)};
    }
    // Rectangles that do not meet would come out inverted; this makes them empty instead. Pushing
    // 120..150 inside 0..100 gives min 120 and max 100, and max is raised to 120.
    pixels.max = {std::max(pixels.max.x, pixels.min.x), std::max(pixels.max.y, pixels.min.y)};
    clips_.push_back(pixels);
    clipStack_.push_back(static_cast<int>(clips_.size() - 1));
}

void DrawList::PopClip() {
    // A pop too many is ignored, as can happen when BeginPass has emptied the stack in between.
    if (!clipStack_.empty()) clipStack_.pop_back();
}

// The key sorts by layer (top 16 bits), then order (next 16), then distance (low 32), so one
// integer comparison settles all three.
uint64_t DrawList::CurrentKey() const {
    // The offset makes negative values sort below positive ones as unsigned numbers: -1 becomes
    // 32767 and 0 becomes 32768. Values outside the 16-bit range are clamped and tie with the
    // limit.
    auto to16 = [](int v) { return static_cast<uint64_t>(std::clamp(v, -32768, 32767) + 32768); };
    // Larger distances first: order by the bits of -distance made monotonic.
    float d = -distance_;
    // A NaN distance counts as 0; otherwise its bits would give it an arbitrary place.
    uint32_t bits = std::bit_cast<uint32_t>(d == d ? d : 0.f);
    // Negative floats have larger bits the lower they are, so all their bits are flipped; the rest
    // get the top bit and land above them. Distances 10 and 2 become 0x3EDFFFFF and 0x3FFFFFFF, so
    // the farther piece is drawn first.
    bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return (to16(sortingLayer_) << 48) | (to16(sortingOrder_) << 32) | bits;
}

// Returns room for the caller to fill before the pass ends. The pointers hold only until the next
// Add, whose resize may move the arrays. Indices are written relative to the piece's own first
// vertex; EndPass adds the base.
DrawList::Mesh DrawList::Add(TextureId texture, int vertexCount, int indexCount) {
    // With no pass open, one starts with an identity matrix, so positions are then taken as clip
    // coordinates.
    if (!passOpen_) BeginPass(Mat4::Identity(), DrawPass::Target::Frame);
    vertexCount = std::max(vertexCount, 0);
    indexCount = std::max(indexCount, 0);
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    uint32_t first = static_cast<uint32_t>(indices_.size());
    vertices_.resize(vertices_.size() + static_cast<size_t>(vertexCount));
    indices_.resize(indices_.size() + static_cast<size_t>(indexCount));
    Piece p;
    p.key = CurrentKey();
    // Grows with each piece in a pass and breaks ties between equal keys in EndPass.
    p.sequence = static_cast<uint32_t>(pieces_.size());
    p.texture = texture;
    p.clip = clipStack_.empty() ? -1 : clipStack_.back();
    p.firstIndex = first;
    p.indexCount = static_cast<uint32_t>(indexCount);
    p.baseVertex = base;
    // A piece without indices is not recorded, though its vertices still take up room.
    if (indexCount > 0) pieces_.push_back(p);
    return {vertices_.data() + base, indices_.data() + first, base};
}

// Corners run around the quad, and corner 0 takes the region's uv minimum, corner 2 its maximum.
void DrawList::AddQuad(const Vec3 corners[4], const TextureRegion& region, Color color,
                       BlendMode blend) {
    Mesh m = Add(region.texture, 4, 6);
    uint32_t c = PackColor(color, blend);
    const Rect& uv = region.uv;
    const float us[4] = {uv.min.x, uv.max.x, uv.max.x, uv.min.x};
    const float vs[4] = {uv.min.y, uv.min.y, uv.max.y, uv.max.y};
    for (int i = 0; i < 4; ++i)
        m.vertices[i] = {corners[i].x, corners[i].y, corners[i].z, us[i], vs[i], c};
    // Covers looks for exactly this index pattern; with another split full-screen quads would no
    // longer be recognised.
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(m.indices, idx, sizeof idx);
}

void DrawList::AddRect(const Rect& r, const TextureRegion& region, Color color, BlendMode blend,
                       float z) {
    const Vec3 corners[4] = {
        {r.min.x, r.min.y, z}, {r.max.x, r.min.y, z}, {r.max.x, r.max.y, z}, {r.min.x, r.max.y, z}};
    AddQuad(corners, region, color, blend);
}

void DrawList::AddSolidRect(const Rect& rect, Color color, float z) {
    // The white region lives in the main atlas, so solid rectangles can share a batch with sprites
    // on the same texture.
    AddRect(rect, SpriteAtlas::Main().White().region, color, BlendMode::Alpha, z);
}

// Colour is multiplied by alpha, and additive paint stores alpha 0, so the blend mode travels in
// the vertex and does not split batches. (1, 0.5, 0) at alpha 0.5 becomes (0.5, 0.25, 0) with
// alpha 0.5, or 0 when additive.
uint32_t DrawList::PackColor(Color c, BlendMode blend) {
    float a = std::clamp(c.a, 0.f, 1.f);
    Color p{c.r * a, c.g * a, c.b * a, blend == BlendMode::Additive ? 0.f : a};
    return p.ToRGBA8();
}

void DrawList::BeginPass(const Mat4& viewProjection, DrawPass::Target target, bool clear,
                         Color clearColor) {
    if (passOpen_) EndPass();
    DrawPass p;
    p.kind = DrawPass::Kind::Geometry;
    p.target = target;
    p.clear = clear;
    p.clearColor = clearColor;
    p.viewProjection = viewProjection;
    // Read after EndPass above, which adds the previous pass's batches.
    p.firstBatch = static_cast<uint32_t>(batches_.size());
    passes_.push_back(p);
    passFirstPiece_ = pieces_.size();
    passOpen_ = true;
    sortingLayer_ = sortingOrder_ = 0;
    distance_ = 0;
    // Clips do not carry over into a new pass, but their rectangles remain for the batches already
    // made.
    clipStack_.clear();
}

void DrawList::BeginScreenPass(Vec2 size, DrawPass::Target target) {
    // One unit is one pixel, with y upwards from the bottom. The minimum of 1 keeps a zero-sized
    // screen from dividing by zero in the projection.
    BeginPass(Mat4::Ortho(0, std::max(size.x, 1.f), 0, std::max(size.y, 1.f), -1, 1), target);
}

void DrawList::SetPassClear(bool clear, Color color) {
    // Works only while a pass is open; afterwards the call does nothing.
    if (!passOpen_ || passes_.empty()) return;
    passes_.back().clear = clear;
    passes_.back().clearColor = color;
}

void DrawList::AddEffectPass(const Material& material, bool clearFrame, Color clearColor) {
    if (passOpen_) EndPass();
    DrawPass p;
    p.kind = DrawPass::Kind::Effect;
    p.target = DrawPass::Target::Frame;
    // Only the address is kept, so the material must outlive the use of this list.
    p.material = &material;
    p.clear = clearFrame;
    p.clearColor = clearColor;
    p.firstBatch = static_cast<uint32_t>(batches_.size());
    passes_.push_back(p);
}

// Whether a piece is one opaque, single-coloured quad over the whole view. Any doubt answers
// false, which costs only some extra drawing, while a wrong true would lose visible pieces.
// `color` is set only on true.
bool DrawList::Covers(const Piece& p, const Mat4& vp, Color& color) const {
    if (p.indexCount != 6 || p.clip >= 0) return false;
    const TextureRegion& white = SpriteAtlas::Main().White().region;
    if (p.texture != white.texture) return false;
    const DrawVertex* v = vertices_.data() + p.baseVertex;
    if (p.baseVertex + 4 > vertices_.size()) return false;
    // Two triangles over the four corners, as AddQuad makes them.
    static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        if (indices_[p.firstIndex + static_cast<uint32_t>(i)] != kQuad[i]) return false;
    constexpr uint32_t kOpaque = 0xFFu << 24;
    Vec2 ndc[4];
    for (int i = 0; i < 4; ++i) {
        // One colour, opaque, sampled from the white texel's own point.
        if (v[i].color != v[0].color || (v[i].color & kOpaque) != kOpaque) return false;
        if (v[i].u != white.uv.min.x || v[i].v != white.uv.min.y) return false;
        const float x =
            vp.m[0][0] * v[i].x + vp.m[1][0] * v[i].y + vp.m[2][0] * v[i].z + vp.m[3][0];
        const float y =
            vp.m[0][1] * v[i].x + vp.m[1][1] * v[i].y + vp.m[2][1] * v[i].z + vp.m[3][1];
        const float z =
            vp.m[0][2] * v[i].x + vp.m[1][2] * v[i].y + vp.m[2][2] * v[i].z + vp.m[3][2];
        const float w =
            vp.m[0][3] * v[i].x + vp.m[1][3] * v[i].y + vp.m[2][3] * v[i].z + vp.m[3][3];
        // Any vertex behind the eye or outside the depth range could mean that part of the quad is
        // cut away. The negated tests also turn down NaN.
        if (!(w > 0) || !(z >= -w && z <= w)) return false;
        ndc[i] = {x / w, y / w};
    }
    // The quad (convex, either winding) must hold every corner of the view, taken a hair
    // inside (far less than half a pixel) so that a quad drawn exactly to the edges counts.
    constexpr float kEdge = 1.f - 1e-4f;
    bool left = false, right = false;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = ndc[i], b = ndc[(i + 1) % 4];
        for (Vec2 corner :
             {Vec2{-kEdge, -kEdge}, Vec2{kEdge, -kEdge}, Vec2{kEdge, kEdge}, Vec2{-kEdge, kEdge}}) {
            const float cross = (b.x - a.x) * (corner.y - a.y) - (b.y - a.y) * (corner.x - a.x);
            left |= !(cross < 0);
            right |= !(cross > 0);
        }
    }
    // If every view corner lies strictly on one side of all four edges, just one flag is set. A
    // corner outside or exactly on an edge, or a collapsed quad, sets both.
    if (left == right) return false;
    const uint32_t c = v[0].color;
    color = {static_cast<float>(c & 0xFF) / 255.f, static_cast<float>((c >> 8) & 0xFF) / 255.f,
             static_cast<float>((c >> 16) & 0xFF) / 255.f, 1.f};
    return true;
}

bool DrawList::OffView(const Piece& p, const Mat4& vp) const {
    // Off the view when every vertex lies beyond one and the same clip plane.
    ClipOutside outside;
    // Counts once per index, so a shared vertex counts twice; the comparison below uses indexCount
    // to match. A piece past a corner of the view may still pass as visible, which is harmless.
    for (uint32_t i = 0; i < p.indexCount; ++i) {
        const DrawVertex& v = vertices_[p.baseVertex + indices_[p.firstIndex + i]];
        outside.Add(vp, v.x, v.y, v.z);
    }
    return outside.AllBeyondOnePlane(static_cast<int>(p.indexCount));
}

// Whether a cover in the last pass may discard all before it. An effect source not yet followed by
// an effect must stay, since a later effect may read it: source, effect, frame gives true, but
// source, frame gives false.
bool DrawList::EarlierPassesHidden() const {
    bool consumed = true;  // whether the effect sources so far have been drawn by an effect
    for (size_t i = 0; i + 1 < passes_.size(); ++i) {
        const DrawPass& p = passes_[i];
        if (p.kind == DrawPass::Kind::Effect)
            consumed = true;
        else if (p.target == DrawPass::Target::EffectSource)
            consumed = false;
    }
    return consumed;
}

void DrawList::EndPass() {
    if (!passOpen_) return;
    passOpen_ = false;
    auto first = pieces_.begin() + static_cast<std::ptrdiff_t>(passFirstPiece_);
    // (key, sequence) is a total order, so the in-place sort keeps submission order on ties.
    std::sort(first, pieces_.end(), [](const Piece& a, const Piece& b) {
        return a.key != b.key ? a.key < b.key : a.sequence < b.sequence;
    });
    if (passes_.back().target == DrawPass::Target::Frame && EarlierPassesHidden()) {
        // The last cover of the frame hides the passes before and the pieces under it.
        Color cover;
        // Searched from the top down, so the first cover found hides the most.
        for (auto it = pieces_.end(); it != first;) {
            --it;
            if (!Covers(*it, passes_.back().viewProjection, cover)) continue;
            // The cover itself is skipped too, as the pass's clear colour takes its place.
            first = it + 1;
            // What lies wholly off the view over the cover draws nothing either (a banner
            // waiting above the screen): a covered frame then often draws no geometry at all.
            pieces_.erase(std::remove_if(first, pieces_.end(),
                                         [&](const Piece& p) {
                                             return OffView(p, passes_.back().viewProjection);
                                         }),
                          pieces_.end());
            // Only this pass remains, so batches and sorted indices start afresh. Vertices,
            // indices and clips stay, because the remaining pieces still point into them.
            passes_.erase(passes_.begin(), passes_.end() - 1);
            batches_.clear();
            sortedIndices_.clear();
            passes_.back().firstBatch = 0;
            passes_.back().clear = true;
            passes_.back().clearColor = cover;
            break;
        }
    }
    // Taken only now, because the erase above moves the pass within the vector.
    DrawPass& pass = passes_.back();
    for (auto it = first; it != pieces_.end(); ++it) {
        const Piece& p = *it;
        uint32_t start = static_cast<uint32_t>(sortedIndices_.size());
        for (uint32_t i = 0; i < p.indexCount; ++i)
            sortedIndices_.push_back(indices_[p.firstIndex + i] + p.baseVertex);
        // Only direct neighbours within this pass merge, since reaching further back would change
        // the drawing order: textures A, B, A make three batches. Sorted indices are appended in
        // the same order, so a merged range has no gaps.
        bool merge = batches_.size() > pass.firstBatch && batches_.back().texture == p.texture &&
                     batches_.back().clip == p.clip;
        if (merge) {
            batches_.back().indexCount += p.indexCount;
        } else {
            batches_.push_back({p.texture, p.clip, start, p.indexCount});
        }
    }
    pass.batchCount = static_cast<uint32_t>(batches_.size()) - pass.firstBatch;
    passFirstPiece_ = pieces_.size();
}

// One call per batch and one per effect pass; pieces of a pass still open are not counted yet.
int DrawList::DrawCallCount() const {
    int n = static_cast<int>(batches_.size());
    for (const DrawPass& p : passes_)
        if (p.kind == DrawPass::Kind::Effect) ++n;
    return n;
}

}  // namespace engine
