/*
 * Turns a sprite's name, size, pivot and transform into a textured quad. WorldBounds and Submit
 * both go through Placed, which works the corners and bounds out again only when something they
 * were made from has changed. The const methods write to mutable caches, so calls on one renderer
 * must not overlap on several threads.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/render/SpriteAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

const SpriteFrame* SpriteRenderer::Frame() const {
    SpriteAtlas& atlas = SpriteAtlas::Main();
    // Names are resolved again only when the name or the atlas changed.
    if (frameGeneration_ != atlas.Generation() || frameName_ != sprite) {
        frame_ = atlas.Find(sprite);
        // Read after Find, so a rise caused by the lookup itself does not force another lookup.
        // The stored value starts at 0 and the atlas counts from 1, so the first call resolves the
        // name.
        frameGeneration_ = atlas.Generation();
        frameName_ = sprite;
    }
    return frame_;
}

void SpriteRenderer::OnEnable() {
    frameName_.reserve(sprite.size());
}

void SpriteRenderer::MakeRoom(const Component&) {
    frameName_.reserve(sprite.size());
}

Vec2 SpriteRenderer::DrawSize() const {
    Vec2 s = size;
    if (s.x <= 0 || s.y <= 0) {
        const SpriteFrame* f = Frame();
        Vec2 native = f ? f->WorldSize() : Vec2{1, 1};
        if (s.x <= 0 && s.y <= 0) return native;
        // One axis given: keep the picture's proportions.
        if (s.x <= 0) s.x = native.y > 0 ? s.y * native.x / native.y : s.y;
        // With size {2, 0} and a native size of {4, 3}, y becomes 2 * 3 / 4 = 1.5.
        if (s.y <= 0) s.y = native.x > 0 ? s.x * native.y / native.x : s.x;
    }
    return s;
}

const SpriteRenderer::Placement& SpriteRenderer::Placed() const {
    const Transform& t = transform();
    // The picture's own size counts only on an axis the renderer leaves at 0.
    const SpriteFrame* f = size.x <= 0 || size.y <= 0 ? Frame() : nullptr;
    // With both axes given this stays 0, so new pictures in the atlas do not throw the placement
    // away.
    const uint64_t generation = f ? frameGeneration_ : 0;
    Placement& p = placed_;
    if (p.transform == &t && p.version == t.Version() && p.frame == f &&
        p.atlasGeneration == generation && p.size == size && p.pivot == pivot)
        return p;
    p.transform = &t;
    p.version = t.Version();
    p.frame = f;
    p.atlasGeneration = generation;
    p.size = size;
    p.pivot = pivot;
    Vec2 s = DrawSize();
    // The pivot lands on the object's origin: with pivot 0.25 and width 4, x runs from -1 to 3.
    float x0 = -pivot.x * s.x, x1 = x0 + s.x;
    float y0 = -pivot.y * s.y, y1 = y0 + s.y;
    const Mat4& m = t.LocalToWorld();
    Vec3* c = p.corners;
    c[0] = m.MultiplyPoint({x0, y0, 0});
    c[1] = m.MultiplyPoint({x1, y0, 0});
    c[2] = m.MultiplyPoint({x1, y1, 0});
    c[3] = m.MultiplyPoint({x0, y1, 0});
    Vec3 mn = c[0], mx = c[0];
    for (int i = 1; i < 4; ++i) {
        mn = {std::min(mn.x, c[i].x), std::min(mn.y, c[i].y), std::min(mn.z, c[i].z)};
        mx = {std::max(mx.x, c[i].x), std::max(mx.y, c[i].y), std::max(mx.z, c[i].z)};
    }
    p.bounds = Bounds::FromMinMax(mn, mx);
    return p;
}

void SpriteRenderer::WorldCorners(Vec3 out[4]) const {
    const Placement& p = Placed();
    for (int i = 0; i < 4; ++i) out[i] = p.corners[i];
}

Bounds SpriteRenderer::WorldBounds() const {
    return Placed().bounds;
}

void SpriteRenderer::Submit(DrawList& list, const Camera&) const {
    const SpriteFrame* f = Frame();
    if (!f) return;
    Vec3 c[4];
    WorldCorners(c);
    TextureRegion r = f->region;
    // Only the texture coordinates swap; the corners stay, so a flip leaves pivot and bounds as
    // they were.
    if (flipX) std::swap(r.uv.min.x, r.uv.max.x);
    if (flipY) std::swap(r.uv.min.y, r.uv.max.y);
    list.AddQuad(c, r, color * materialColor, blend);
}

}  // namespace engine
