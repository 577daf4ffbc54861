#pragma once
#include <algorithm>

#include "engine/math/Vec3.h"

namespace engine {

// An axis-aligned box in world space: centre and half-extents.
struct Bounds {
    Vec3 center{};
    Vec3 extents{};

    constexpr Vec3 Min() const { return center - extents; }
    constexpr Vec3 Max() const { return center + extents; }
    static constexpr Bounds FromMinMax(Vec3 mn, Vec3 mx) {
        return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
    }
    // Grows to include a point.
    void Encapsulate(Vec3 p) {
        Vec3 mn = Min(), mx = Max();
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
        *this = FromMinMax(mn, mx);
    }
};

}  // namespace engine
