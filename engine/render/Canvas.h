#pragma once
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

// How paint mixes with the picture under it.
enum class PaintMode { Over, Add, Erase };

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
    // the shape lies in; glow extends it). The core of every other shape.
    void Shape(const Rect& bounds, const Distance& distance, const ShapeStyle& style);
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
    Image* image_;
    PaintMode mode_ = PaintMode::Over;
};

}  // namespace engine
