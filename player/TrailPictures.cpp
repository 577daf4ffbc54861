/*
 * Draws the dash trail pictures in white and registers them by name in the picture library. Small
 * helpers each draw one shape at a given place, size and opacity, and the previews repeat them
 * along a shared slanted line, mostly growing and brightening towards the plankton. Each preview
 * draws the plankton's head after its trail shapes, so the head covers the trail's end.
 */
#include "player/TrailPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/Canvas.h"
#include "engine/render/PictureLibrary.h"

using engine::Canvas;
using engine::Color;
using engine::PictureLibrary;
using engine::ShapeStyle;
using engine::Vec2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kPreviewW = 200, kPreviewH = 120;

ShapeStyle Soft(float alpha, float softness = 1.5f) {
    return engine::Solid(Color(1, 1, 1, alpha), softness);
}

// A four-pointed glint.
void Spark(Canvas& c, Vec2 m, float r, float alpha) {
    c.Glow(m, r * 0.9f, Color(1, 1, 1, alpha * 0.6f), 2.f);
    c.Capsule(m - Vec2{r, 0}, m + Vec2{r, 0}, r * 0.09f, Soft(alpha));
    c.Capsule(m - Vec2{0, r}, m + Vec2{0, r}, r * 0.09f, Soft(alpha));
}

// A five-pointed star.
void Star(Canvas& c, Vec2 m, float r, float alpha, float turn = 0) {
    std::array<Vec2, 10> p{};
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, the first pointing straight up when turn is 0. Even
        // corners are the tips at r and odd ones the notches at 0.45 r, so r = 10 alternates 10
        // and 4.5.
        const float a = kPi / 2 + turn + static_cast<float>(i) * kPi / 5;
        const float rr = i % 2 == 0 ? r : r * 0.45f;
        p[static_cast<size_t>(i)] = m + Vec2{std::cos(a), std::sin(a)} * rr;
    }
    c.Polygon(p, Soft(alpha));
}

// A petal: a pointed oval, a little brighter along its middle.
void Petal(Canvas& c, Vec2 m, float r, float alpha, float turn) {
    const Vec2 d{std::cos(turn), std::sin(turn)};
    const Vec2 n{-d.y, d.x};
    std::array<Vec2, 16> p{};
    for (int i = 0; i < 16; ++i) {
        // An oval pinched towards its two tips.
        const float a = static_cast<float>(i) * kPi / 8.f;
        // Half the width at this corner: the sine to the power 1.5, with its sign kept so that the
        // second half of the loop draws the other side. At 90 degrees it is 0.42 r; at 45 degrees
        // about 0.25 r, where a plain ellipse would have 0.30 r.
        const float w = std::sin(a) * std::sqrt(std::fabs(std::sin(a))) * r * 0.42f;
        p[static_cast<size_t>(i)] = m + d * (std::cos(a) * r) + n * w;
    }
    c.Polygon(p, Soft(alpha * 0.8f));
    c.Capsule(m - d * (r * 0.6f), m + d * (r * 0.6f), r * 0.06f, Soft(alpha));
}

void Bubble(Canvas& c, Vec2 m, float r, float alpha) {
    ShapeStyle s = Soft(alpha * 0.15f);
    // The rim thickens with the bubble but keeps at least 2: a radius of 11 would give 1.32 and
    // gets 2, a radius of 25 gets 3.
    s.outlineWidth = std::max(2.f, r * 0.12f);
    s.outlineColor = Color(1, 1, 1, alpha);
    c.Circle(m, r, s);
    c.Ellipse(m + Vec2{-r * 0.3f, r * 0.35f}, {r * 0.25f, r * 0.15f}, Soft(alpha));
}

void Ring(Canvas& c, Vec2 m, float r, float alpha) {
    // The fill is fully transparent, so just the outline shows and overlapping rings stay visible
    // through each other.
    ShapeStyle s = Soft(0.f);
    s.outlineWidth = 4.f;
    s.outlineColor = Color(1, 1, 1, alpha);
    c.Circle(m, r, s);
}

// A preview: the trail running from the lower left to the plankton at the upper right.
Vec2 Along(float t) {
    // t = 0 gives (22, 30) and t = 1 gives (172, 92), which leaves a margin inside the 200 by 120
    // preview for the shapes' own radius.
    return {22.f + t * 150.f, 30.f + t * 62.f};
}

void Head(Canvas& c) {
    const Vec2 m = Along(1.f);
    c.Glow(m, 26.f, Color(1, 1, 1, 0.6f), 2.f);
    c.Circle(m, 10.f, Soft(1.f));
}

}  // namespace

void TrailPictures::Define() {
    // This one name stands for the whole set: once it is known, nothing below is defined again.
    if (PictureLibrary::Has("trail.spark")) return;
    PictureLibrary::Define("trail.spark", 64, 64,
                           [](Canvas& c) { Spark(c, c.Center(), 30.f, 1.f); });
    PictureLibrary::Define("trail.star", 64, 64, [](Canvas& c) { Star(c, c.Center(), 29.f, 1.f); });
    PictureLibrary::Define("trail.petal", 64, 64,
                           [](Canvas& c) { Petal(c, c.Center(), 29.f, 1.f, kPi / 4); });

    PictureLibrary::Define("trail.preview.drift", kPreviewW, kPreviewH, [](Canvas& c) {
        for (int i = 0; i < 9; ++i) {
            // Dividing by the count keeps t below 1, so the last glow, at 8/9, stops short of the
            // head. The other previews that step along the line do the same.
            const float t = static_cast<float>(i) / 9.f;
            c.Glow(Along(t), 6.f + 10.f * t, Color(1, 1, 1, 0.25f + 0.6f * t), 1.6f);
        }
        Head(c);
    });
    PictureLibrary::Define("trail.preview.bubbles", kPreviewW, kPreviewH, [](Canvas& c) {
        const std::array<Vec2, 6> at = {Vec2{30, 52}, {58, 40},  {76, 70},
                                        {104, 58},    {122, 88}, {140, 74}};
        // One radius for each position above; the loop indexes both arrays together, so they must
        // stay the same length.
        const std::array<float, 6> r = {6, 9, 7, 11, 8, 10};
        for (size_t i = 0; i < at.size(); ++i)
            Bubble(c, at[i], r[i], 0.5f + 0.08f * static_cast<float>(i));
        Head(c);
    });
    PictureLibrary::Define("trail.preview.sparks", kPreviewW, kPreviewH, [](Canvas& c) {
        const std::array<Vec2, 7> off = {Vec2{0, 14}, {6, -12}, {-4, 10}, {8, -8},
                                         {-6, 16},    {4, -14}, {0, 8}};
        for (size_t i = 0; i < off.size(); ++i) {
            const float t = static_cast<float>(i) / 7.f;
            Spark(c, Along(t) + off[i], 7.f + 7.f * t, 0.5f + 0.5f * t);
        }
        Head(c);
    });
    PictureLibrary::Define("trail.preview.ribbon", kPreviewW, kPreviewH, [](Canvas& c) {
        for (int i = 0; i < 24; ++i) {
            const float t = static_cast<float>(i) / 24.f;
            // One full sine wave across the line: 10 up at t = 0.25, back on it at 0.5 and 10 down
            // at 0.75.
            const Vec2 p = Along(t) + Vec2{0, std::sin(t * kPi * 2.f) * 10.f};
            c.Circle(p, 2.f + 5.f * t, Soft(0.3f + 0.6f * t));
        }
        Head(c);
    });
    PictureLibrary::Define("trail.preview.comet", kPreviewW, kPreviewH, [](Canvas& c) {
        for (int i = 0; i < 30; ++i) {
            const float t = static_cast<float>(i) / 30.f;
            // Squaring t keeps the tail thin and swells it late: the radius is 4 at the start, 9.5
            // halfway and about 24.6 at the last step.
            c.Glow(Along(t), 4.f + 22.f * t * t, Color(1, 1, 1, 0.08f + 0.3f * t), 1.8f);
        }
        Head(c);
        // A second, wider glow over the head makes it brighter than in the other previews.
        c.Glow(Along(1.f), 40.f, Color(1, 1, 1, 0.5f), 2.4f);
    });
    PictureLibrary::Define("trail.preview.stardust", kPreviewW, kPreviewH, [](Canvas& c) {
        const std::array<Vec2, 6> off = {Vec2{0, 12}, {4, -12}, {-6, 8},
                                         {6, -10},    {-2, 14}, {2, -6}};
        for (size_t i = 0; i < off.size(); ++i) {
            const float t = static_cast<float>(i) / 6.f;
            // The last argument turns each star a little further than the one before, up to about
            // 1.67 radians.
            Star(c, Along(t) + off[i], 6.f + 6.f * t, 0.45f + 0.5f * t, t * 2.f);
        }
        Head(c);
    });
    PictureLibrary::Define("trail.preview.ripples", kPreviewW, kPreviewH, [](Canvas& c) {
        for (int i = 0; i < 4; ++i) {
            const float t = static_cast<float>(i) / 4.f;
            // Rings shrink towards the plankton, with radii 22, 18.5, 15 and 11.5, so the oldest
            // ripple is the widest and faintest.
            Ring(c, Along(t), 22.f - 14.f * t, 0.35f + 0.4f * t);
        }
        Head(c);
    });
    PictureLibrary::Define("trail.preview.petals", kPreviewW, kPreviewH, [](Canvas& c) {
        const std::array<Vec2, 5> off = {Vec2{0, -16}, {4, 10}, {-4, -12}, {6, 12}, {0, -8}};
        for (size_t i = 0; i < off.size(); ++i) {
            const float t = static_cast<float>(i) / 5.f;
            Petal(c, Along(t) + off[i], 8.f + 5.f * t, 0.5f + 0.45f * t, t * 4.f);
        }
        Head(c);
    });
}
