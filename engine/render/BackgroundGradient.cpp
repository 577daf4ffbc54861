/*
 * Draws a screen-filling gradient as coloured triangles, keeping the editable settings apart from
 * those on screen. Submit drives it: when a refresh is pending or nothing has been applied yet,
 * Apply copies the public fields into drawn_, and SubmitSettings then turns that copy into
 * geometry. A change of direction also saves the old copy in previous_, so the two can be layered
 * for fadeSeconds. ColorAt reads drawn_ too, through ParamAt, without drawing.
 */
#include "engine/render/BackgroundGradient.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Clock.h"

namespace engine {

void BackgroundGradient::Apply() {
    // Only a flipped direction starts a fade, and the first call never does, as nothing has been
    // applied before it. The copy to previous_ has to come before drawn_ is overwritten.
    if (applied_ && fadeSeconds > 0.f && invertDirection != drawn_.invert) {
        previous_ = drawn_;
        fadeStart_ = clock().RealTime();
    }
    drawn_.gradient = gradient;
    drawn_.shape = shape;
    drawn_.invert = invertDirection;
    drawn_.origin = radialOrigin;
    // ParamAt divides by a length scaled from this, so zero and negative radii are raised.
    drawn_.radius = radialRadius > 1e-4f ? radialRadius : 1e-4f;
    drawn_.segments = std::clamp(radialSegments, 8, 256);
    refreshRequested_ = false;
    applied_ = true;
}

// Works in pixels so that radial distances stay round on a wide screen. With origin (0.5, 0.5),
// radius 1 and 1920x1080, r is 1920 and a corner lies about 1101 pixels away, giving t = 0.57, or
// 0.43 when inverted.
float BackgroundGradient::ParamAt(Vec2 px, Vec2 size) const {
    float t = 0;
    switch (drawn_.shape) {
        case GradientShape::Vertical:
            t = size.y > 0 ? px.y / size.y : 0.f;
            break;
        case GradientShape::Horizontal:
            t = size.x > 0 ? px.x / size.x : 0.f;
            break;
        case GradientShape::Radial: {
            Vec2 o{drawn_.origin.x * size.x, drawn_.origin.y * size.y};
            float r = drawn_.radius * std::max(size.x, size.y);
            t = (px - o).Length() / r;
            break;
        }
    }
    t = std::clamp(t, 0.f, 1.f);
    return drawn_.invert ? 1.f - t : t;
}

Color BackgroundGradient::ColorAt(Vec2 viewport, Vec2 size) const {
    return drawn_.gradient.Evaluate(ParamAt({viewport.x * size.x, viewport.y * size.y}, size));
}

void BackgroundGradient::Submit(DrawList& list, Vec2 size) {
    if (refreshRequested_ || !applied_) Apply();
    float shown = 1.f;
    if (fadeSeconds > 0.f)
        shown = std::clamp(static_cast<float>((clock().RealTime() - fadeStart_) / fadeSeconds), 0.f,
                           1.f);
    // The old settings go down at full alpha and the new ones over them: 0.5 seconds into a
    // 2-second fade, shown is 0.25. fadeStart_ begins far in the past, so no old layer is drawn
    // until a fade starts.
    if (shown < 1.f) SubmitSettings(list, size, previous_, 1.f);
    SubmitSettings(list, size, drawn_, shown);
}

void BackgroundGradient::SubmitSettings(DrawList& list, Vec2 size, const Settings& drawn_,
                                        float alpha) {
    const TextureRegion& white = SpriteAtlas::Main().White().region;
    const float u = white.uv.min.x, v = white.uv.min.y;
    const Gradient& g = drawn_.gradient;
    auto faded = [alpha](Color c) { return c.WithAlpha(c.a * alpha); };
    // Stops: 0, every key position, 1 (the colour is linear between stops, so vertex
    // colours reproduce the gradient exactly).
    float stops[Gradient::kMaxKeys + 2];
    int count = 0;
    stops[count++] = 0.f;
    // Takes a key only if it lies past the last stop and before 1, so the stops rise strictly.
    // Keys at 0, 0.45 and 1 give the stops 0, 0.45, 1.
    for (int i = 0; i < g.KeyCount(); ++i)
        if (g.Key(i).position > stops[count - 1] + 1e-5f && g.Key(i).position < 1.f)
            stops[count++] = g.Key(i).position;
    stops[count++] = 1.f;

    if (drawn_.shape != GradientShape::Radial) {
        const bool vertical = drawn_.shape == GradientShape::Vertical;
        DrawList::Mesh m = list.Add(white.texture, 2 * count, 6 * (count - 1));
        for (int i = 0; i < count; ++i) {
            // Along the axis: the gradient parameter s maps to a screen fraction.
            float s = stops[i];
            // Inverting moves the stop and keeps its colour: s = 0.3 is drawn at 0.7, which
            // ParamAt maps back to 0.3.
            float f = drawn_.invert ? 1.f - s : s;
            uint32_t c = DrawList::PackColor(faded(g.Evaluate(s)), BlendMode::Alpha);
            if (vertical) {
                m.vertices[2 * i] = {0, f * size.y, 0, u, v, c};
                m.vertices[2 * i + 1] = {size.x, f * size.y, 0, u, v, c};
            } else {
                m.vertices[2 * i] = {f * size.x, 0, 0, u, v, c};
                m.vertices[2 * i + 1] = {f * size.x, size.y, 0, u, v, c};
            }
        }
        for (int i = 0; i + 1 < count; ++i) {
            uint32_t a = static_cast<uint32_t>(2 * i);
            const uint32_t q[6] = {a, a + 1, a + 3, a, a + 3, a + 2};
            std::copy(q, q + 6, m.indices + 6 * i);
        }
        return;
    }

    // Radial: a background quad in the outermost colour, then rings from the centre out.
    Vec2 o{drawn_.origin.x * size.x, drawn_.origin.y * size.y};
    float r = drawn_.radius * std::max(size.x, size.y);
    Color outer = g.Evaluate(drawn_.invert ? 0.f : 1.f);
    list.AddRect({{0, 0}, size}, white, faded(outer));
    const int seg = drawn_.segments;
    // One shared centre vertex, then seg vertices for each stop after the first. With 64 segments
    // and 3 stops that is 129 vertices and 192 + 384 indices, which the loops below must fill
    // exactly.
    DrawList::Mesh m =
        list.Add(white.texture, 1 + seg * (count - 1), seg * 3 + 6 * seg * (count - 2));
    Color centre = g.Evaluate(drawn_.invert ? 1.f : 0.f);
    m.vertices[0] = {o.x, o.y, 0, u, v, DrawList::PackColor(faded(centre), BlendMode::Alpha)};
    for (int ring = 1; ring < count; ++ring) {
        float s = stops[ring];
        Color c = g.Evaluate(drawn_.invert ? 1.f - s : s);
        uint32_t pc = DrawList::PackColor(faded(c), BlendMode::Alpha);
        for (int k = 0; k < seg; ++k) {
            float a =
                2.f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(seg);
            m.vertices[1 + (ring - 1) * seg + k] = {
                o.x + std::cos(a) * r * s, o.y + std::sin(a) * r * s, 0, u, v, pc};
        }
    }
    uint32_t* idx = m.indices;
    for (int k = 0; k < seg; ++k) {
        *idx++ = 0;
        *idx++ = static_cast<uint32_t>(1 + k);
        *idx++ = static_cast<uint32_t>(1 + (k + 1) % seg);
    }
    for (int ring = 1; ring + 1 < count; ++ring)
        for (int k = 0; k < seg; ++k) {
            // a and b are neighbours on the inner ring, c and d the same two on the next ring out.
            // The modulo joins the last segment to the ring's first vertex.
            uint32_t a = static_cast<uint32_t>(1 + (ring - 1) * seg + k);
            uint32_t b = static_cast<uint32_t>(1 + (ring - 1) * seg + (k + 1) % seg);
            uint32_t c = a + static_cast<uint32_t>(seg), d = b + static_cast<uint32_t>(seg);
            const uint32_t q[6] = {a, b, d, a, d, c};
            idx = std::copy(q, q + 6, idx);
        }
}

}  // namespace engine
