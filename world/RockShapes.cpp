/*
 * Builds the table of rock shapes once, on first use, and hands out views into it. Each outline is
 * drawn by the canvas's irregular outline function with a fixed seed, stretched to the unit box,
 * then wrapped in a convex hull that is thinned to eight corners. The order matters: the hull is
 * taken from the normalized outline, so picture and collider share one scale.
 */
#include "world/RockShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/Canvas.h"

using engine::Vec2;

namespace {

struct Shape {
    std::vector<Vec2> outline, hull;
};

// Andrew's monotone chain, counter-clockwise.
std::vector<Vec2> ConvexHull(std::vector<Vec2> p) {
    std::sort(p.begin(), p.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Positive for a left turn: o (0,0), a (1,0), b (1,1) gives 1. Dropping on <= 0 also removes
    // points on a straight edge.
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vec2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The upper chain walks back from the second last point; t keeps it from popping the finished
    // lower chain.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The walk ends on its starting point, so the repeated last corner is cut off.
    h.resize(k - 1);
    return h;
}

// Drops the corner whose removal loses the least area until at most n are left.
std::vector<Vec2> Reduce(std::vector<Vec2> h, size_t n) {
    while (h.size() > n) {
        size_t best = 0;
        float bestArea = 1e30f;
        for (size_t i = 0; i < h.size(); ++i) {
            Vec2 a = h[(i + h.size() - 1) % h.size()], b = h[i], c = h[(i + 1) % h.size()];
            // Twice the triangle's area, which is enough for comparing. Removing corners keeps the
            // polygon convex and inside the old one.
            float area = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
            if (area < bestArea) {
                bestArea = area;
                best = i;
            }
        }
        h.erase(h.begin() + static_cast<long>(best));
    }
    return h;
}

// Fits points into the box -0.5..0.5 on both axes.
void Normalize(std::vector<Vec2>& pts) {
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vec2 p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Vec2 mid = (lo + hi) * 0.5f, ext = hi - lo;
    // Each axis is stretched on its own, so the points must spread on both.
    for (Vec2& p : pts) p = {(p.x - mid.x) / ext.x, (p.y - mid.y) / ext.y};
}

const std::array<Shape, RockShapes::kCount>& Shapes() {
    static const std::array<Shape, RockShapes::kCount> shapes = [] {
        std::array<Shape, RockShapes::kCount> s;
        // Corner counts and roughness per shape: boulders, slabs, knobbly and smooth ones.
        const int corners[RockShapes::kCount] = {9, 11, 8, 12, 10, 9, 13, 10};
        const float rough[RockShapes::kCount] = {0.16f, 0.2f,  0.12f, 0.22f,
                                                 0.18f, 0.14f, 0.2f,  0.17f};
        for (int i = 0; i < RockShapes::kCount; ++i) {
            Shape& sh = s[static_cast<size_t>(i)];
            sh.outline = engine::Canvas::IrregularOutline(
                {0, 0}, {1, 1}, corners[i], rough[i], 0.3f, static_cast<uint32_t>(101 + 37 * i));
            Normalize(sh.outline);
            sh.hull = Reduce(ConvexHull(sh.outline), 8);
        }
        return s;
    }();
    // The static array is not changed after it is built, so spans into it stay valid.
    return shapes;
}

}  // namespace

std::span<const Vec2> RockShapes::Outline(int i) {
    return Shapes()[static_cast<size_t>(std::clamp(i, 0, kCount - 1))].outline;
}

std::span<const Vec2> RockShapes::Hull(int i) {
    return Shapes()[static_cast<size_t>(std::clamp(i, 0, kCount - 1))].hull;
}

const char* RockShapes::PictureName(int i) {
    static const char* names[kCount] = {"world.rock0", "world.rock1", "world.rock2", "world.rock3",
                                        "world.rock4", "world.rock5", "world.rock6", "world.rock7"};
    return names[std::clamp(i, 0, kCount - 1)];
}
