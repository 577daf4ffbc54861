#include "engine/render/Sdf.h"

namespace engine::sdf {

float Ellipse(Vec2 p, Vec2 c, Vec2 r) {
    r = {std::max(r.x, 1e-3f), std::max(r.y, 1e-3f)};
    Vec2 q = p - c;
    // Gradient-scaled implicit distance: exact on the axes, close elsewhere.
    float k0 = Vec2{q.x / r.x, q.y / r.y}.Length();
    float k1 = Vec2{q.x / (r.x * r.x), q.y / (r.y * r.y)}.Length();
    if (k1 < 1e-9f) return -std::min(r.x, r.y);
    return k0 * (k0 - 1.f) / k1;
}

float Polygon(Vec2 p, std::span<const Vec2> v) {
    const size_t n = v.size();
    if (n == 0) return 1e9f;
    if (n == 1) return (p - v[0]).Length();
    float d = Vec2::Dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        float ee = Vec2::Dot(e, e);
        Vec2 b = w - e * (ee > 0 ? std::clamp(Vec2::Dot(w, e) / ee, 0.f, 1.f) : 0.f);
        d = std::min(d, Vec2::Dot(b, b));
        // Crossing count (even-odd) decides inside.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

}  // namespace engine::sdf
