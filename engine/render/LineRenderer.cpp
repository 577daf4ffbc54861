/*
 * Builds a line as a strip of quads with a pair of vertices per point, plus optional fan-shaped
 * caps. WorldBounds and Submit both start with CollectWorldPoints, which fills the shared scratch
 * list world_ with the points in world space minus repeats; the code after it works on world_, not
 * on points_. Submit counts vertices and indices first, reserves them in the draw list at once and
 * then fills them. Lengths and directions are measured in the xy plane, and z is only carried
 * along.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/SpriteAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void LineRenderer::SetPositionCount(int n) {
    points_.resize(static_cast<size_t>(std::max(n, 0)));
}

void LineRenderer::SetPosition(int i, Vec3 p) {
    if (i >= 0 && i < PositionCount()) points_[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < PositionCount() ? points_[static_cast<size_t>(i)] : Vec3{};
}

void LineRenderer::SetPositions(std::span<const Vec3> points) {
    points_.assign(points.begin(), points.end());
}

void LineRenderer::CollectWorldPoints() const {
    world_.clear();
    const Mat4* m = useWorldSpace ? nullptr : &transform().LocalToWorld();
    // The repeat test ignores z, and its limit is a squared length: a point within 0.000001 in xy
    // of the last one kept is dropped.
    for (const Vec3& p : points_) {
        Vec3 w = m ? m->MultiplyPoint(p) : p;
        // Repeated points carry no direction.
        if (!world_.empty() && (w - world_.back()).xy().SqrLength() < 1e-12f) continue;
        world_.push_back(w);
    }
}

Bounds LineRenderer::WorldBounds() const {
    CollectWorldPoints();
    if (world_.empty()) return {transform().Position(), {}};
    Bounds b{world_[0], {}};
    for (const Vec3& p : world_) b.Encapsulate(p);
    float r = std::max(std::fabs(startWidth), std::fabs(endWidth)) * 0.5f;
    b.extents += Vec3{r, r, 0};
    return b;
}

void LineRenderer::Submit(DrawList& list, const Camera&) const {
    CollectWorldPoints();
    const size_t n = world_.size();
    if (n < 2) return;
    float total = 0;
    for (size_t i = 1; i < n; ++i) total += (world_[i] - world_[i - 1]).xy().Length();
    const int caps = std::clamp(numCapVertices, 0, 64);
    const int capVerts = caps > 0 ? caps + 1 : 0;  // a centre and the arc between the edges
    // These counts must match what the loops below write. Three points with 4 cap vertices take 3
    // * 2 + 2 * 5 = 16 vertices, and 4 strip triangles plus 2 * 5 cap triangles make 42 indices.
    const int vertexCount = static_cast<int>(n) * 2 + 2 * capVerts;
    const int indexCount = static_cast<int>(n - 1) * 6 + 2 * caps * 3 + (caps > 0 ? 2 * 3 : 0);
    const TextureRegion& white = SpriteAtlas::Main().White().region;
    DrawList::Mesh m = list.Add(white.texture, vertexCount, indexCount);
    const float u = white.uv.min.x, v = white.uv.min.y;

    auto normalOf = [](Vec2 d) {
        Vec2 t = d.Normalized();
        return Vec2{-t.y, t.x};
    };
    float run = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) run += (world_[i] - world_[i - 1]).xy().Length();
        // The share of the length passed so far drives both width and colour. From width 1 to 3,
        // the halfway point gets half = 1.
        float t = total > 0 ? run / total : 0.f;
        float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
        Vec2 nrm;
        float scale = 1.f;
        if (i == 0) {
            nrm = normalOf((world_[1] - world_[0]).xy());
        } else if (i == n - 1) {
            nrm = normalOf((world_[i] - world_[i - 1]).xy());
        } else {
            Vec2 n0 = normalOf((world_[i] - world_[i - 1]).xy());
            Vec2 n1 = normalOf((world_[i + 1] - world_[i]).xy());
            Vec2 mid = (n0 + n1).Normalized();
            if (mid.SqrLength() < 0.5f) mid = n0;  // a full turn back
            float d = Vec2::Dot(mid, n0);
            // A corner is pushed out along the middle normal so that the strip keeps its width: a
            // right-angle turn gives d = 0.707 and scale 1.414. The limit of 2 is reached at a
            // turn of 120 degrees and stops sharper corners from shooting out.
            scale = std::min(1.f / std::max(d, 1e-3f), 2.f);  // mitre, limited
            nrm = mid;
        }
        uint32_t c = DrawList::PackColor(colorGradient.Evaluate(t), blend);
        Vec2 off = nrm * (half * scale);
        const Vec3& p = world_[i];
        m.vertices[2 * i] = {p.x + off.x, p.y + off.y, p.z, u, v, c};
        m.vertices[2 * i + 1] = {p.x - off.x, p.y - off.y, p.z, u, v, c};
    }
    uint32_t* idx = m.indices;
    for (uint32_t i = 0; i + 1 < n; ++i) {
        // Two triangles join the vertex pairs of points i and i + 1; the even vertices lie on the
        // +normal side.
        uint32_t a = 2 * i, b = 2 * i + 1, c = 2 * i + 2, d = 2 * i + 3;
        const uint32_t quad[6] = {a, b, d, a, d, c};
        std::copy(quad, quad + 6, idx);
        idx += 6;
    }
    if (caps > 0) {
        // Round caps: a fan around each end point from one strip edge, through the outward
        // direction, to the other edge; `caps` points on the arc between the edges.
        for (int end = 0; end < 2; ++end) {
            const size_t pi = end == 0 ? 0 : n - 1;
            const Vec3& p = world_[pi];
            const float half = 0.5f * (end == 0 ? startWidth : endWidth);
            Vec2 forward =
                end == 0 ? (world_[1] - world_[0]).xy() : (world_[n - 1] - world_[n - 2]).xy();
            Vec2 nrm = normalOf(forward);
            Vec2 out = end == 0 ? -forward.Normalized() : forward.Normalized();
            uint32_t c = DrawList::PackColor(colorGradient.Evaluate(end == 0 ? 0.f : 1.f), blend);
            const uint32_t centre =
                static_cast<uint32_t>(2 * n) + static_cast<uint32_t>(end * capVerts);
            m.vertices[centre] = {p.x, p.y, p.z, u, v, c};
            for (int k = 1; k <= caps; ++k) {
                // The angle runs from the strip edge at +nrm (0) over the outward direction (pi /
                // 2) to the edge at -nrm (pi). Both edges exist already, so only the points
                // between are made: 3 cap vertices sit at 45, 90 and 135 degrees.
                float a = std::numbers::pi_v<float> * static_cast<float>(k) /
                          static_cast<float>(caps + 1);
                Vec2 w = (nrm * std::cos(a) + out * std::sin(a)) * half;
                m.vertices[centre + static_cast<uint32_t>(k)] = {p.x + w.x, p.y + w.y, p.z,
                                                                 u,         v,         c};
            }
            // The fan: strip edge (angle 0), the arc points, the other strip edge (angle pi).
            auto at = [&](int j) -> uint32_t {
                if (j == 0) return static_cast<uint32_t>(2 * pi);
                if (j == caps + 1) return static_cast<uint32_t>(2 * pi + 1);
                return centre + static_cast<uint32_t>(j);
            };
            for (int j = 0; j <= caps; ++j) {
                *idx++ = centre;
                *idx++ = at(j);
                *idx++ = at(j + 1);
            }
        }
    }
}

}  // namespace engine
