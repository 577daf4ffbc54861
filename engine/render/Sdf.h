#pragma once
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/math/Vec2.h"

namespace engine::sdf {

// Signed distances in pixels (negative inside) of simple shapes, and ways to combine them.
// Painters of the PictureLibrary build pictures from these with Canvas::Shape.

inline float Circle(Vec2 p, Vec2 c, float r) {
    return (p - c).Length() - r;
}

// An axis-aligned box of half-size h centred on c, corners rounded by radius r.
inline float RoundedBox(Vec2 p, Vec2 c, Vec2 h, float r) {
    Vec2 q{std::fabs(p.x - c.x) - h.x + r, std::fabs(p.y - c.y) - h.y + r};
    Vec2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.f) - r;
}
inline float Box(Vec2 p, Vec2 c, Vec2 h) {
    return RoundedBox(p, c, h, 0);
}

// A segment from a to b with radius r (a capsule; r = 0 is the distance to the segment).
inline float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float d = Vec2::Dot(ba, ba);
    float h = d > 0 ? std::clamp(Vec2::Dot(pa, ba) / d, 0.f, 1.f) : 0.f;
    return (pa - ba * h).Length() - r;
}

// An ellipse with radii (rx, ry) centred on c (a close approximation, exact on the axes).
float Ellipse(Vec2 p, Vec2 c, Vec2 radii);

// A closed polygon (any winding, may be concave); exact distance to its outline.
float Polygon(Vec2 p, std::span<const Vec2> points);

// One edge of a polygon, from `from` along `along` (to the previous corner), as the polygon's
// distance visits it: the nearest squared distance so far and the inside sign are updated.
inline void PolygonEdge(Vec2 p, Vec2 from, Vec2 along, float along2, float toY, float& nearest2,
                        float& sign) {
    const Vec2 w = p - from;
    const Vec2 b =
        w - along * (along2 > 0 ? std::clamp(Vec2::Dot(w, along) / along2, 0.f, 1.f) : 0.f);
    nearest2 = std::min(nearest2, Vec2::Dot(b, b));
    // Crossing count (even-odd) decides inside.
    const bool c1 = p.y >= from.y, c2 = p.y<toY, c3 = along.x * w.y> along.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
}

// The distance of one polygon asked at many points (painting): its edges are worked out once.
// Gives exactly what Polygon gives.
class PolygonDistance {
public:
    explicit PolygonDistance(std::span<const Vec2> points);
    float operator()(Vec2 p) const;

private:
    struct Edge {
        Vec2 from, along;
        float along2, toY;
    };
    std::vector<Edge> edges_;
    Vec2 first_{};
    size_t count_ = 0;
};

// A triangle.
inline float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const Vec2 pts[3] = {a, b, c};
    return Polygon(p, pts);
}

inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
inline float Intersect(float a, float b) {
    return std::max(a, b);
}
// A union that rounds the seam over a width k (pixels).
inline float SmoothUnion(float a, float b, float k) {
    if (k <= 0) return std::min(a, b);
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.f, 1.f);
    return b + (a - b) * h - k * h * (1.f - h);
}

}  // namespace engine::sdf
