#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/render/Gradient.h"
#include "engine/render/Image.h"

namespace engine {

// How a shape is filled.
struct ShapeStyle {
    Color fill = Color::White();
    // A gradient across the shape instead of the flat fill (when gradientFill is true): from
    // gradientFrom (t = 0) to gradientTo (t = 1), in pixels; or radial from gradientFrom
    // with radius |gradientTo - gradientFrom|.
    bool gradientFill = false;
    bool radialGradient = false;
    Gradient gradient;
    Vec2 gradientFrom{}, gradientTo{};
    // Width in pixels over which the edge fades (anti-aliasing at 1).
    float softness = 1.f;
    // A glow outside the edge: its reach in pixels, colour (alpha = strength), fall-off power.
    float glowRadius = 0.f;
    Color glowColor = Color::White();
    float glowFalloff = 2.f;
    // An outline of the given width (pixels) drawn inside the edge.
    float outlineWidth = 0.f;
    Color outlineColor = Color::Black();
};

// The painters' usual style: a flat fill whose edge fades over `softness` pixels.
inline ShapeStyle Solid(Color c = Color::White(), float softness = 1.5f) {
    ShapeStyle s;
    s.fill = c;
    s.softness = softness;
    return s;
}

// How paint mixes with the picture under it.
enum class PaintMode { Over, Add, Erase };

// What a shape's distance function promises. Exact: a true distance, which changes by at most
// one pixel per pixel moved (circles, boxes, capsules, polygons, and their unions, subtractions
// and smooth unions), so whole tiles far outside the edge or deep inside it are settled from
// one sample at the tile's centre. Estimate: anything else; every pixel is asked.
enum class DistanceKind { Estimate, Exact };

// A picture being painted: premultiplied RGBA in memory, (0, 0) at the bottom-left pixel's
// corner, pixel centres at +0.5. Every operation touches only the pixels it can reach.
class Canvas {
public:
    using Distance = std::function<float(Vec2)>;

    explicit Canvas(Image& target);

    int Width() const { return image_->width; }
    int Height() const { return image_->height; }
    Vec2 Size() const { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
    Vec2 Center() const { return Size() * 0.5f; }
    // Subsequent operations mix this way (Over by default).
    void SetMode(PaintMode mode) { mode_ = mode; }

    // Fills every pixel.
    void Fill(Color c);
    // A shape given by a signed distance (pixels, negative inside) within `bounds` (the box
    // the shape lies in; glow extends it). The core of every other shape. `distance` is any
    // callable float(Vec2); it is called inline, and only where its answer can matter.
    template <class F>
    void Shape(const Rect& bounds, const F& distance, const ShapeStyle& style,
               DistanceKind kind = DistanceKind::Estimate);
    void Circle(Vec2 center, float radius, const ShapeStyle& style);
    void Ellipse(Vec2 center, Vec2 radii, const ShapeStyle& style);
    void RoundedRect(const Rect& rect, float radius, const ShapeStyle& style);
    void Capsule(Vec2 a, Vec2 b, float radius, const ShapeStyle& style);
    void Polygon(std::span<const Vec2> points, const ShapeStyle& style);
    // A soft round light: full strength at the centre fading to nothing at radius.
    void Glow(Vec2 center, float radius, Color color, float falloff = 2.f);
    // Gradients over the whole picture (or a rectangle), mixed with the current mode.
    void LinearGradient(Vec2 from, Vec2 to, const Gradient& g);
    void RadialGradient(Vec2 center, float radius, const Gradient& g);

    // Points of an irregular closed outline around a centre (rocks, pebbles): `count`
    // corners at angles jittered by up to `jitter` of the spacing, radii varying by
    // `roughness` (0..1) of `radius`; the same seed gives the same outline.
    static std::vector<Vec2> IrregularOutline(Vec2 center, Vec2 radius, int count, float roughness,
                                              float jitter, uint32_t seed);

    // Mixes one premultiplied colour into a pixel with the current mode.
    void Blend(int x, int y, Color premultiplied);

private:
    // Pixels are settled in tiles of kTile x kTile pixels, quartered down to kLeaf x kLeaf
    // near the edge, where each pixel is asked.
    static constexpr int kTile = 32;
    static constexpr int kLeaf = 4;
    // What a shape's style and bounds come to, worked out once per shape.
    struct ShapePlan {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the pixels the shape can reach
        float soft = 1.f;                    // edge width
        float reach = 0.f;                   // beyond this distance a pixel is untouched
        float inside = 0.f;  // below this distance a pixel is plain fill (no edge, outline, glow)
        float gradientLength = 0.f, gradientLength2 = 0.f;
        Vec2 gradientDir{};
    };
    ShapePlan Plan(const Rect& bounds, const ShapeStyle& style) const;
    template <class F>
    void ShapeTile(int x0, int y0, int x1, int y1, const F& distance, const ShapeStyle& style,
                   const ShapePlan& plan, DistanceKind kind);
    // Paints `count` pixels of row y from x, whose distances are d (nullptr: every one of them
    // lies below plan.inside).
    void ShadeRun(int x, int y, int count, const float* d, const ShapeStyle& style,
                  const ShapePlan& plan);
    // Mixes a premultiplied colour into the pixel at p with the current mode.
    void BlendAt(uint8_t* p, Color premultiplied) const;

    Image* image_;
    PaintMode mode_ = PaintMode::Over;
};

template <class F>
void Canvas::Shape(const Rect& bounds, const F& distance, const ShapeStyle& style,
                   DistanceKind kind) {
    const ShapePlan plan = Plan(bounds, style);
    const int tile = kind == DistanceKind::Exact ? kTile : kLeaf;
    for (int ty = plan.y0; ty < plan.y1; ty += tile)
        for (int tx = plan.x0; tx < plan.x1; tx += tile)
            ShapeTile(tx, ty, std::min(tx + tile, plan.x1), std::min(ty + tile, plan.y1), distance,
                      style, plan, kind);
}

template <class F>
void Canvas::ShapeTile(int x0, int y0, int x1, int y1, const F& distance, const ShapeStyle& style,
                       const ShapePlan& plan, DistanceKind kind) {
    if (kind == DistanceKind::Exact) {
        // Every pixel centre of the tile lies within `radius` of the tile's centre, so its
        // distance is within `radius` of the centre's (plus a little for rounding).
        const Vec2 centre{static_cast<float>(x0 + x1) * 0.5f, static_cast<float>(y0 + y1) * 0.5f};
        const Vec2 half{static_cast<float>(x1 - x0 - 1) * 0.5f,
                        static_cast<float>(y1 - y0 - 1) * 0.5f};
        const float radius = half.Length() + 0.05f;
        const float dc = distance(centre);
        if (dc - radius > plan.reach) return;
        if (dc + radius < plan.inside) {
            for (int y = y0; y < y1; ++y) ShadeRun(x0, y, x1 - x0, nullptr, style, plan);
            return;
        }
        if (x1 - x0 > kLeaf || y1 - y0 > kLeaf) {
            // The edge passes near: look at the quarters.
            const int mx = std::min(x0 + (x1 - x0 + 1) / 2, x1);
            const int my = std::min(y0 + (y1 - y0 + 1) / 2, y1);
            const int xs[3] = {x0, mx, x1}, ys[3] = {y0, my, y1};
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    if (xs[i] < xs[i + 1] && ys[j] < ys[j + 1])
                        ShapeTile(xs[i], ys[j], xs[i + 1], ys[j + 1], distance, style, plan, kind);
            return;
        }
    }
    float d[kLeaf];
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            d[x - x0] = distance(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
        ShadeRun(x0, y, x1 - x0, d, style, plan);
    }
}

}  // namespace engine
