/*
 * Computes the longer signed distances: ellipses by approximation, polygons edge by edge. Both
 * polygon forms go through PolygonEdge, one deriving the edges on each call, the other storing
 * them.
 */
#include "engine/render/Sdf.h"

namespace engine::sdf {

float Ellipse(Vec2 p, Vec2 c, Vec2 r) {
    r = {std::max(r.x, 1e-3f), std::max(r.y, 1e-3f)};
    Vec2 q = p - c;
    // Gradient-scaled implicit distance: exact on the axes, close elsewhere.
    float k0 = Vec2{q.x / r.x, q.y / r.y}.Length();
    float k1 = Vec2{q.x / (r.x * r.x), q.y / (r.y * r.y)}.Length();
    // At the centre both lengths are 0 and the quotient is undefined, so the smaller radius,
    // negated, stands in.
    if (k1 < 1e-9f) return -std::min(r.x, r.y);
    // With r = (4, 2) and q = (6, 0), k0 = 1.5 and k1 = 0.375, giving 2.
    return k0 * (k0 - 1.f) / k1;
}

float Polygon(Vec2 p, std::span<const Vec2> v) {
    const size_t n = v.size();
    if (n == 0) return 1e9f;
    if (n == 1) return (p - v[0]).Length();
    float d = Vec2::Dot(p - v[0], p - v[0]);
    float s = 1.f;
    // j trails i, starting at the last corner, so the first pass closes the outline.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        PolygonEdge(p, v[i], e, Vec2::Dot(e, e), v[j].y, d, s);
    }
    return s * std::sqrt(d);
}

PolygonDistance::PolygonDistance(std::span<const Vec2> v) : count_(v.size()) {
    if (v.empty()) return;
    first_ = v[0];
    if (v.size() == 1) return;
    edges_.reserve(v.size());
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        edges_.push_back({v[i], e, Vec2::Dot(e, e), v[j].y});
    }
}

float PolygonDistance::operator()(Vec2 p) const {
    if (count_ == 0) return 1e9f;
    if (count_ == 1) return (p - first_).Length();
    float d = Vec2::Dot(p - first_, p - first_);
    float s = 1.f;
    for (const Edge& e : edges_) PolygonEdge(p, e.from, e.along, e.along2, e.toY, d, s);
    return s * std::sqrt(d);
}

}  // namespace engine::sdf
