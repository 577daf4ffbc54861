#include "engine/render/DrawList.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/render/SpriteAtlas.h"

namespace engine {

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

void DrawList::SetSorting(int sortingLayer, int sortingOrder) {
    sortingLayer_ = sortingLayer;
    sortingOrder_ = sortingOrder;
}

void DrawList::PushClip(Rect pixels) {
    if (!clipStack_.empty()) {
        const Rect& outer = clips_[static_cast<size_t>(clipStack_.back())];
        pixels.min = {std::max(pixels.min.x, outer.min.x), std::max(pixels.min.y, outer.min.y)};
        pixels.max = {std::min(pixels.max.x, outer.max.x), std::min(pixels.max.y, outer.max.y)};
    }
    pixels.max = {std::max(pixels.max.x, pixels.min.x), std::max(pixels.max.y, pixels.min.y)};
    clips_.push_back(pixels);
    clipStack_.push_back(static_cast<int>(clips_.size() - 1));
}

void DrawList::PopClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

uint64_t DrawList::CurrentKey() const {
    auto to16 = [](int v) { return static_cast<uint64_t>(std::clamp(v, -32768, 32767) + 32768); };
    // Larger distances first: order by the bits of -distance made monotonic.
    float d = -distance_;
    uint32_t bits = std::bit_cast<uint32_t>(d == d ? d : 0.f);
    bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return (to16(sortingLayer_) << 48) | (to16(sortingOrder_) << 32) | bits;
}

DrawList::Mesh DrawList::Add(TextureId texture, int vertexCount, int indexCount) {
    if (!passOpen_) BeginPass(Mat4::Identity(), DrawPass::Target::Frame);
    vertexCount = std::max(vertexCount, 0);
    indexCount = std::max(indexCount, 0);
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    uint32_t first = static_cast<uint32_t>(indices_.size());
    vertices_.resize(vertices_.size() + static_cast<size_t>(vertexCount));
    indices_.resize(indices_.size() + static_cast<size_t>(indexCount));
    Piece p;
    p.key = CurrentKey();
    p.sequence = static_cast<uint32_t>(pieces_.size());
    p.texture = texture;
    p.clip = clipStack_.empty() ? -1 : clipStack_.back();
    p.firstIndex = first;
    p.indexCount = static_cast<uint32_t>(indexCount);
    p.baseVertex = base;
    if (indexCount > 0) pieces_.push_back(p);
    return {vertices_.data() + base, indices_.data() + first, base};
}

void DrawList::AddQuad(const Vec3 corners[4], const TextureRegion& region, Color color,
                       BlendMode blend) {
    Mesh m = Add(region.texture, 4, 6);
    uint32_t c = PackColor(color, blend);
    const Rect& uv = region.uv;
    const float us[4] = {uv.min.x, uv.max.x, uv.max.x, uv.min.x};
    const float vs[4] = {uv.min.y, uv.min.y, uv.max.y, uv.max.y};
    for (int i = 0; i < 4; ++i)
        m.vertices[i] = {corners[i].x, corners[i].y, corners[i].z, us[i], vs[i], c};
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
    AddRect(rect, SpriteAtlas::Main().White().region, color, BlendMode::Alpha, z);
}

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
    p.firstBatch = static_cast<uint32_t>(batches_.size());
    passes_.push_back(p);
    passFirstPiece_ = pieces_.size();
    passOpen_ = true;
    sortingLayer_ = sortingOrder_ = 0;
    distance_ = 0;
    clipStack_.clear();
}

void DrawList::BeginScreenPass(Vec2 size, DrawPass::Target target) {
    BeginPass(Mat4::Ortho(0, std::max(size.x, 1.f), 0, std::max(size.y, 1.f), -1, 1), target);
}

void DrawList::SetPassClear(bool clear, Color color) {
    if (!passOpen_ || passes_.empty()) return;
    passes_.back().clear = clear;
    passes_.back().clearColor = color;
}

void DrawList::AddEffectPass(const Material& material, bool clearFrame, Color clearColor) {
    if (passOpen_) EndPass();
    DrawPass p;
    p.kind = DrawPass::Kind::Effect;
    p.target = DrawPass::Target::Frame;
    p.material = &material;
    p.clear = clearFrame;
    p.clearColor = clearColor;
    p.firstBatch = static_cast<uint32_t>(batches_.size());
    passes_.push_back(p);
}

void DrawList::EndPass() {
    if (!passOpen_) return;
    passOpen_ = false;
    auto first = pieces_.begin() + static_cast<std::ptrdiff_t>(passFirstPiece_);
    // (key, sequence) is a total order, so the in-place sort keeps submission order on ties.
    std::sort(first, pieces_.end(), [](const Piece& a, const Piece& b) {
        return a.key != b.key ? a.key < b.key : a.sequence < b.sequence;
    });
    DrawPass& pass = passes_.back();
    for (auto it = first; it != pieces_.end(); ++it) {
        const Piece& p = *it;
        uint32_t start = static_cast<uint32_t>(sortedIndices_.size());
        for (uint32_t i = 0; i < p.indexCount; ++i)
            sortedIndices_.push_back(indices_[p.firstIndex + i] + p.baseVertex);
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

int DrawList::DrawCallCount() const {
    int n = static_cast<int>(batches_.size());
    for (const DrawPass& p : passes_)
        if (p.kind == DrawPass::Kind::Effect) ++n;
    return n;
}

}  // namespace engine
