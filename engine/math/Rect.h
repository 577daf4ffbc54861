/*
 * Bounds and hit tests for boxes kept as two corners; edges count as inside, and min must not
 * exceed max on either axis, since nothing here reorders them.
 */
#pragma once
#include <algorithm>

#include "engine/math/Vec2.h"

namespace engine {

// An axis-aligned rectangle (world units or pixels), min corner and max corner.
struct Rect {
    Vec2 min, max;

    constexpr bool Overlaps(const Rect& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y;
    }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    constexpr Vec2 Center() const { return (min + max) * 0.5f; }
    constexpr Vec2 Size() const { return max - min; }
    // Grows from the current corners, so a default Rect keeps (0, 0) inside.
    constexpr void Encapsulate(Vec2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    static constexpr Rect FromCenter(Vec2 c, Vec2 half) { return {c - half, c + half}; }
};

}  // namespace engine
