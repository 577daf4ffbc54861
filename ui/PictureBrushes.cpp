/*
 * Supplies shared painting helpers: a vertical gradient style, the corner list of a star, and a
 * ring drawn straight onto a canvas from a distance function.
 */
#include "ui/PictureBrushes.h"

#include <cmath>
#include <numbers>

#include "engine/render/Sdf.h"

namespace brushes {

using engine::Color;
using engine::Rect;
using engine::ShapeStyle;
using engine::Vec2;

ShapeStyle Vertical(const Rect& r, Color bottom, Color top) {
    ShapeStyle s;
    s.gradientFill = true;
    s.gradient = engine::Gradient::Between(bottom, top);
    s.gradientFrom = {r.Center().x, r.min.y};
    s.gradientTo = {r.Center().x, r.max.y};
    s.softness = 1.5f;
    return s;
}

std::vector<Vec2> Star(Vec2 centre, float outer, float inner, int points, float turn) {
    constexpr float kPi = std::numbers::pi_v<float>;
    std::vector<Vec2> p;
    for (int i = 0; i < points * 2; ++i) {
        // Neighbouring corners lie pi / points apart: five points give ten corners, 36 degrees
        // from one to the next, starting at 90.
        float a = kPi * 0.5f + turn + static_cast<float>(i) * kPi / static_cast<float>(points);
        float r = (i % 2 == 0) ? outer : inner;
        p.push_back(centre + Vec2{std::cos(a) * r, std::sin(a) * r});
    }
    return p;
}

void Ring(engine::Canvas& c, Vec2 centre, float r, float t, const ShapeStyle& s, float margin) {
    const float reach = r + t + margin;
    c.Shape(
        Rect::FromCenter(centre, {reach, reach}),
        [centre, r, t](Vec2 p) { return std::fabs(engine::sdf::Circle(p, centre, r)) - t; }, s,
        engine::DistanceKind::Exact);
}

}  // namespace brushes
