/*
 * Paints soft-edged shapes, glows and gradients into an image of premultiplied 8-bit colour. A
 * shape method hands Shape a bounding box and a signed distance function; Plan works out the pixel
 * area and thresholds, and ShadeRun turns the distances into colour, one stretch of a row at a
 * time. Glow and the canvas-wide gradients loop over the pixels themselves. Colours are mixed into
 * the image by BlendAt, which applies the current paint mode.
 */
#include "engine/render/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/render/Sdf.h"

namespace engine {

namespace {
// Also works with e0 above e1, which reverses the ramp: Smooth(0.75, -0.75, d) is 1 deep inside,
// 0.5 at d = 0 and 0 outside. The two must differ, as their difference is the divisor.
inline float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

inline Color Premultiply(Color c) {
    float a = std::clamp(c.a, 0.f, 1.f);
    return {std::clamp(c.r, 0.f, 1.f) * a, std::clamp(c.g, 0.f, 1.f) * a,
            std::clamp(c.b, 0.f, 1.f) * a, a};
}

// A small hash-based generator: pictures must not draw from the game's random stream.
struct Hash {
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xffffff) / static_cast<float>(0xffffff);
    }
};
}  // namespace

Canvas::Canvas(Image& target) : image_(&target) {}

// src must already be premultiplied. The bounds are tested here because BlendAt does not test
// them; the methods that call BlendAt directly clip their loops first.
void Canvas::Blend(int x, int y, Color src) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    BlendAt(image_->At(x, y), src);
}

void Canvas::BlendAt(uint8_t* p, Color src) const {
    float d[4] = {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
    float s[4] = {src.r, src.g, src.b, src.a};
    float o[4] = {d[0], d[1], d[2], d[3]};
    switch (mode_) {
        case PaintMode::Over:
            for (int i = 0; i < 4; ++i) o[i] = s[i] + d[i] * (1.f - src.a);
            break;
        case PaintMode::Add:
            for (int i = 0; i < 4; ++i) o[i] = d[i] + s[i];
            break;
        case PaintMode::Erase:
            for (int i = 0; i < 4; ++i) o[i] = d[i] * (1.f - src.a);
            break;
    }
    // Keep premultiplied colour valid: no channel above alpha.
    o[3] = std::clamp(o[3], 0.f, 1.f);
    // Relies on alpha having been clamped just above: in Add mode 0.8 + 0.6 becomes alpha 1, and
    // the colours are then held to that.
    for (int i = 0; i < 3; ++i) o[i] = std::clamp(o[i], 0.f, o[3]);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(o[i] * 255.f + 0.5f);
}

void Canvas::Fill(Color c) {
    // This blends and does not overwrite: a translucent colour in Over mode lets the old pixels
    // show through, and Erase mode uses only its alpha.
    Color p = Premultiply(c);
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) BlendAt(image_->At(x, y), p);
}

Canvas::ShapePlan Canvas::Plan(const Rect& bounds, const ShapeStyle& st) const {
    ShapePlan plan;
    // The floor keeps the edge band from having zero width, which Smooth would divide by.
    plan.soft = std::max(st.softness, 0.05f);
    plan.reach = std::max(st.glowRadius, 0.f) + plan.soft;
    plan.x0 = std::max(0, static_cast<int>(std::floor(bounds.min.x - plan.reach)));
    plan.y0 = std::max(0, static_cast<int>(std::floor(bounds.min.y - plan.reach)));
    // x1 and y1 are exclusive; a shape wholly off the canvas gets an empty range.
    plan.x1 = std::min(Width(), static_cast<int>(std::ceil(bounds.max.x + plan.reach)));
    plan.y1 = std::min(Height(), static_cast<int>(std::ceil(bounds.max.y + plan.reach)));
    // Below the edge's soft band, the outline's band and where the glow begins, a pixel is
    // plain fill: full cover, no outline colour mixed in, no glow.
    plan.inside = -plan.soft * 0.5f;
    if (st.outlineWidth > 0)
        plan.inside = std::min(plan.inside, -st.outlineWidth - plan.soft * 0.5f);
    // ShadeRun starts the glow at -soft, and this limit has to match it. With softness 1.5,
    // outline 3 and no glow, inside is -3.75.
    if (st.glowRadius > 0) plan.inside = std::min(plan.inside, -plan.soft);
    plan.gradientDir = st.gradientTo - st.gradientFrom;
    plan.gradientLength2 = Vec2::Dot(plan.gradientDir, plan.gradientDir);
    plan.gradientLength = std::sqrt(plan.gradientLength2);
    return plan;
}

// Shades count pixels of row y from x0; the run must lie within the image. A null dist says that
// all of them are deeper than plan.inside, so edge, outline and glow are skipped.
void Canvas::ShadeRun(int x0, int y, int count, const float* dist, const ShapeStyle& st,
                      const ShapePlan& plan) {
    const float soft = plan.soft;
    uint8_t* px = image_->At(x0, y);
    if (!dist && !st.gradientFill) {
        // Deep inside a flat fill: one colour for the whole run.
        const Color out = Premultiply(st.fill);
        if (out.a <= 0.f && out.r <= 0.f && out.g <= 0.f && out.b <= 0.f) return;
        // In Over mode alpha 1 multiplies the old pixel by zero, so one blended pixel can be
        // copied along the run; Add would still need each old value.
        if (mode_ == PaintMode::Over && out.a >= 1.f) {
            // Opaque paint covers whatever was there: the mixed pixel is the same everywhere.
            uint8_t mixed[4] = {0, 0, 0, 0};
            BlendAt(mixed, out);
            for (int i = 0; i < count; ++i, px += 4) std::memcpy(px, mixed, 4);
            return;
        }
        for (int i = 0; i < count; ++i, px += 4) BlendAt(px, out);
        return;
    }
    for (int i = 0; i < count; ++i, px += 4) {
        const Vec2 p{static_cast<float>(x0 + i) + 0.5f, static_cast<float>(y) + 0.5f};
        Color fill = st.fill;
        if (st.gradientFill) {
            // In the linear case t is how far p projects along the line: from (100, 20) to (100,
            // 92), a point at y = 56 gives 36 * 72 / 5184 = 0.5.
            float t = 0;
            if (st.radialGradient)
                t = plan.gradientLength > 0 ? (p - st.gradientFrom).Length() / plan.gradientLength
                                            : 0.f;
            else
                t = plan.gradientLength2 > 0
                        ? Vec2::Dot(p - st.gradientFrom, plan.gradientDir) / plan.gradientLength2
                        : 0.f;
            fill = st.gradient.Evaluate(t);
        }
        if (!dist) {
            // Deep inside: full cover, the outline's colour not reached, no glow.
            const Color out = Premultiply(fill);
            if (out.a <= 0.f && out.r <= 0.f && out.g <= 0.f && out.b <= 0.f) continue;
            BlendAt(px, out);
            continue;
        }
        const float d = dist[i];
        if (d > plan.reach) continue;
        // Fill (with outline) inside the edge.
        const float cover = Smooth(soft * 0.5f, -soft * 0.5f, d);
        if (st.outlineWidth > 0) {
            // The outline lies inside the edge: width 3 and softness 1.5 raise k from 0 at d =
            // -3.75 to 1 at -2.25.
            float k = Smooth(-st.outlineWidth - soft * 0.5f, -st.outlineWidth + soft * 0.5f, d);
            fill = Color::Lerp(fill, st.outlineColor, k);
        }
        Color out = Premultiply(fill.WithAlpha(fill.a * cover));
        // Glow outside the edge, behind the fill.
        if (st.glowRadius > 0 && d > -soft) {
            // The glow has full strength up to the edge and fades to nothing at glowRadius.
            // Starting it under the edge band fills in where cover already drops, and merging it
            // with the fill first lets the paint mode act once on the combined colour.
            float g = std::pow(std::clamp(1.f - std::max(d, 0.f) / st.glowRadius, 0.f, 1.f),
                               std::max(st.glowFalloff, 0.1f));
            Color gc = Premultiply(st.glowColor.WithAlpha(st.glowColor.a * g));
            out = out + gc * (1.f - out.a);
        }
        if (out.a <= 0.f && out.r <= 0.f && out.g <= 0.f && out.b <= 0.f) continue;
        BlendAt(px, out);
    }
}

void Canvas::Circle(Vec2 c, float r, const ShapeStyle& st) {
    Shape(
        Rect::FromCenter(c, {r, r}), [c, r](Vec2 p) { return sdf::Circle(p, c, r); }, st,
        DistanceKind::Exact);
}

void Canvas::Ellipse(Vec2 c, Vec2 radii, const ShapeStyle& st) {
    Shape(
        Rect::FromCenter(c, radii), [c, radii](Vec2 p) { return sdf::Ellipse(p, c, radii); }, st);
}

void Canvas::RoundedRect(const Rect& r, float radius, const ShapeStyle& st) {
    Vec2 c = r.Center(), h = r.Size() * 0.5f;
    // Limits the corner to half the shorter side, beyond which the corner arcs would overlap.
    float rad = std::clamp(radius, 0.f, std::min(h.x, h.y));
    Shape(
        r, [c, h, rad](Vec2 p) { return sdf::RoundedBox(p, c, h, rad); }, st, DistanceKind::Exact);
}

void Canvas::Capsule(Vec2 a, Vec2 b, float radius, const ShapeStyle& st) {
    Rect box{{std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius},
             {std::max(a.x, b.x) + radius, std::max(a.y, b.y) + radius}};
    Shape(
        box, [a, b, radius](Vec2 p) { return sdf::Capsule(p, a, b, radius); }, st,
        DistanceKind::Exact);
}

void Canvas::Polygon(std::span<const Vec2> points, const ShapeStyle& st) {
    if (points.size() < 3) return;
    Rect box{points[0], points[0]};
    for (Vec2 p : points) box.Encapsulate(p);
    Shape(box, sdf::PolygonDistance(points), st, DistanceKind::Exact);
}

void Canvas::Glow(Vec2 c, float radius, Color color, float falloff) {
    if (radius <= 0) return;
    int x0 = std::max(0, static_cast<int>(std::floor(c.x - radius)));
    int y0 = std::max(0, static_cast<int>(std::floor(c.y - radius)));
    int x1 = std::min(Width(), static_cast<int>(std::ceil(c.x + radius)));
    int y1 = std::min(Height(), static_cast<int>(std::ceil(c.y + radius)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float d = (Vec2{x + 0.5f, y + 0.5f} - c).Length() / radius;
            if (d >= 1.f) continue;
            // Half way out, falloff 1.6 leaves about 0.33 of the alpha and 2.4 about 0.19, so a
            // higher value draws the light tighter.
            float g = std::pow(1.f - d, std::max(falloff, 0.1f));
            BlendAt(image_->At(x, y), Premultiply(color.WithAlpha(color.a * g)));
        }
}

void Canvas::LinearGradient(Vec2 from, Vec2 to, const Gradient& g) {
    Vec2 dir = to - from;
    float len2 = Vec2::Dot(dir, dir);
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            // t is not limited here, so pixels beyond either end pass values below 0 or above 1 to
            // Evaluate. Equal end points give t = 0 everywhere.
            float t = len2 > 0 ? Vec2::Dot(p - from, dir) / len2 : 0.f;
            BlendAt(image_->At(x, y), Premultiply(g.Evaluate(t)));
        }
}

void Canvas::RadialGradient(Vec2 c, float radius, const Gradient& g) {
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) {
            float t = radius > 0 ? (Vec2{x + 0.5f, y + 0.5f} - c).Length() / radius : 0.f;
            BlendAt(image_->At(x, y), Premultiply(g.Evaluate(t)));
        }
}

std::vector<Vec2> Canvas::IrregularOutline(Vec2 c, Vec2 radius, int count, float roughness,
                                           float jitter, uint32_t seed) {
    count = std::clamp(count, 3, 128);
    roughness = std::clamp(roughness, 0.f, 0.95f);
    // Below 0.5, neighbouring corners cannot swap places: with 10 corners the step is 36 degrees,
    // and jitter 0.35 moves each by at most 12.6.
    jitter = std::clamp(jitter, 0.f, 0.49f);
    Hash h{seed * 2654435761u + 0x9e3779b9u};
    // Zero would stay zero through every shift in Next, giving the same value for each corner.
    if (h.state == 0) h.state = 1;
    for (int i = 0; i < 3; ++i) h.Next();
    std::vector<Vec2> pts;
    pts.reserve(static_cast<size_t>(count));
    const float step = 2.f * std::numbers::pi_v<float> / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        float a = (static_cast<float>(i) + (h.Next() * 2.f - 1.f) * jitter) * step;
        // k lies between 1 - roughness and 1, so no corner goes beyond the given radii. The angle
        // takes its random number before the radius does; swapping them would reshape every seeded
        // outline.
        float k = 1.f - roughness * h.Next();
        pts.push_back({c.x + std::cos(a) * radius.x * k, c.y + std::sin(a) * radius.y * k});
    }
    return pts;
}

}  // namespace engine
