/*
 * Paints into small in-memory images and checks the resulting bytes, and compares the distance
 * functions behind the shapes with known or reference values. Exact alpha is expected only well
 * inside or outside a shape, while soft edges and glows are held to ranges or to an order. The two
 * comparisons of a fast path with a slow one ask for identical results, because the shortcut must
 * not show at all. Pixels are four bytes with colour premultiplied by alpha, a rule that painting
 * has to keep.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/Canvas.h"
#include "engine/render/Sdf.h"

using namespace engine;

namespace {

// The image is declared before the canvas because the canvas is built on it. It gets its size only
// after that, so the canvas has to look up the size when it paints, not when it is constructed.
struct Picture {
    Image image;
    Canvas canvas;
    explicit Picture(int w, int h) : canvas(image) { image.Resize(w, h, 4); }
    int Alpha(int x, int y) const { return image.At(x, y)[3]; }
};

TEST(RenderCanvas, CircleIsOpaqueInsideClearOutsideAndSoftAtTheEdge) {
    Picture p(64, 64);
    p.canvas.Circle({32, 32}, 20.f, {.softness = 4.f});
    EXPECT_EQ(p.Alpha(32, 32), 255);
    EXPECT_EQ(p.Alpha(32, 2), 0);
    int edge = p.Alpha(52, 32);  // pixel centre 52.5: half a pixel outside the radius
    // Half a pixel off the radius lies within the 4 px soft edge, so alpha must be partial. The
    // wide range leaves the exact shape of the ramp open.
    EXPECT_GT(edge, 20);
    EXPECT_LT(edge, 235);
}

TEST(RenderCanvas, GlowReachesBeyondTheShapeAndFades) {
    Picture p(96, 96);
    p.canvas.Circle({48, 48}, 10.f, {.glowRadius = 30.f, .glowColor = Color(1, 1, 1, 1)});
    // The glow ends at 10 + 30 = 40 px from the centre, so the samples at about 14 and 30 px lie
    // within it and the one at 45 px beyond.
    int near = p.Alpha(48 + 14, 48), far = p.Alpha(48 + 30, 48), outside = p.Alpha(48 + 45, 48);
    EXPECT_GT(near, far);
    EXPECT_GT(far, 0);
    EXPECT_EQ(outside, 0);
}

TEST(RenderCanvas, PixelsStayPremultiplied) {
    Picture p(32, 32);
    // Red at full strength with alpha 0.4 is stored as 102, the same as alpha itself, so a
    // rounding difference of one would break the rule. The additive glow on top then drives the
    // middle towards the upper limit, where colour and alpha must saturate together.
    p.canvas.Fill(Color(1, 0.5f, 0.2f, 0.4f));
    p.canvas.SetMode(PaintMode::Add);
    p.canvas.Glow({16, 16}, 16, Color(1, 1, 1, 1));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint8_t* px = p.image.At(x, y);
            ASSERT_LE(px[0], px[3]);
            ASSERT_LE(px[1], px[3]);
            ASSERT_LE(px[2], px[3]);
        }
}

TEST(RenderCanvas, EraseCutsAHole) {
    Picture p(32, 32);
    p.canvas.Fill(Color::White());
    p.canvas.SetMode(PaintMode::Erase);
    p.canvas.Circle({16, 16}, 6.f, {});
    EXPECT_EQ(p.Alpha(16, 16), 0);
    EXPECT_EQ(p.Alpha(2, 2), 255);
}

TEST(RenderCanvas, ConcavePolygonKnowsItsInside) {
    // An L shape: the notch at the top right is outside.
    const Vec2 l[6] = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    struct Case {
        Vec2 p;
        bool inside;
    };
    const Case cases[] = {{{5, 5}, true},    {{15, 5}, true},  {{5, 15}, true},
                          {{15, 15}, false}, {{-1, 5}, false}, {{25, 25}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        // A negative distance means inside.
        EXPECT_EQ(sdf::Polygon(c.p, l) < 0, c.inside);
    }
    // The point in the notch is 5 away from both inner edges, x = 10 and y = 10, and the sign is
    // positive because it is outside.
    EXPECT_NEAR(sdf::Polygon({15, 15}, l), 5.f, 1e-4f);
}

TEST(RenderCanvas, IrregularOutlinesRepeatForASeedAndDifferAcrossSeeds) {
    auto a = Canvas::IrregularOutline({50, 50}, {40, 30}, 11, 0.3f, 0.3f, 7);
    auto b = Canvas::IrregularOutline({50, 50}, {40, 30}, 11, 0.3f, 0.3f, 7);
    auto c = Canvas::IrregularOutline({50, 50}, {40, 30}, 11, 0.3f, 0.3f, 8);
    ASSERT_EQ(a.size(), 11u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    for (Vec2 p : a) {
        // Taking off the centre and dividing by the radii turns the ellipse into a unit circle.
        // Corners may be pulled in by up to 0.3, so their length lies between 0.7 and 1, with a
        // little room for rounding.
        float r = Vec2{(p.x - 50) / 40, (p.y - 50) / 30}.Length();
        EXPECT_LE(r, 1.0001f);
        EXPECT_GE(r, 0.69f);
    }
    // Silly arguments are clamped, not trusted.
    EXPECT_EQ(Canvas::IrregularOutline({0, 0}, {1, 1}, -4, 5.f, 5.f, 0).size(), 3u);
}

TEST(RenderCanvas, ShapesNearTheBorderStayInsideThePicture) {
    Picture p(16, 16);
    // Both centres lie outside the picture while the paint reaches in, so the painted rows and
    // columns have to be cut to the image before any pixel is touched.
    p.canvas.Circle({-5, 20}, 12.f, {.glowRadius = 40.f});
    p.canvas.Glow({100, 100}, 500.f, Color::White());
    SUCCEED();  // no write outside the buffer (the sanitizers watch)
}

// A picture with something under the paint, so every mode has pixels to mix with.
Image Patterned(int w, int h) {
    Image im;
    im.Resize(w, h, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* px = im.At(x, y);
            // Alpha varies from pixel to pixel and wraps at 256. The colours are fractions of it,
            // so the pattern is validly premultiplied: for alpha 200, red is 0, 100 or 200
            // depending on the column.
            const auto a = static_cast<uint8_t>((x * 7 + y * 3) % 256);
            px[0] = static_cast<uint8_t>(a * (x % 3) / 2);
            px[1] = static_cast<uint8_t>(a / 2);
            px[2] = static_cast<uint8_t>(a * (y % 2));
            px[3] = a;
        }
    return im;
}

TEST(RenderCanvas, TilesSettledFromOneSampleGiveTheSamePixelsAsAskingEveryPixel) {
    // Painting an exact distance skips tiles far outside and fills tiles deep inside without
    // asking each pixel; the pixels must be those of asking every one.
    const Vec2 star[10] = {{60, 110}, {70, 78}, {104, 78}, {76, 58}, {88, 24},
                           {60, 44},  {32, 24}, {44, 58},  {16, 78}, {50, 78}};
    const Vec2 bowtie[4] = {{10, 10}, {110, 110}, {110, 10}, {10, 110}};  // crosses itself
    // Both are built once from the corners and then serve as distance functions in the table
    // below.
    const sdf::PolygonDistance starDistance(star), bowtieDistance(bowtie);
    ShapeStyle outlined{.fill = Color(0.2f, 0.6f, 0.9f, 1.f), .softness = 1.5f};
    outlined.outlineWidth = 4.f;
    outlined.outlineColor = Color(0.1f, 0.1f, 0.2f, 0.8f);
    ShapeStyle glowing{.fill = Color(1, 1, 1, 0.7f), .softness = 2.f};
    glowing.glowRadius = 12.f;
    glowing.glowColor = Color(0.4f, 1.f, 0.5f, 0.6f);
    ShapeStyle linear;
    linear.gradientFill = true;
    linear.gradient = Gradient{{Color(0.3f, 0.3f, 0.4f), 0.f}, {Color(1, 1, 1, 0.5f), 1.f}};
    linear.gradientFrom = {20, 10};
    linear.gradientTo = {90, 100};
    ShapeStyle radial = linear;
    radial.radialGradient = true;
    radial.softness = 6.f;
    struct Case {
        const char* name;
        Rect bounds;
        std::function<float(Vec2)> distance;
        ShapeStyle style;
        PaintMode mode;
    };
    // The cases vary shape, style and mode together. The capsule's bounds are those of the bare
    // shape, 30 - 10 to 90 + 10 across, and leave out its 12 px glow.
    const Case cases[] = {
        {"opaque circle",
         Rect::FromCenter({60, 60}, {45, 45}),
         [](Vec2 p) {
             return sdf::Circle(p, {60, 60}, 45);
         },
         {.softness = 1.f},
         PaintMode::Over},
        {"outlined star", {{16, 24}, {104, 110}}, starDistance, outlined, PaintMode::Over},
        {"glowing capsule",
         {{20, 30}, {100, 90}},
         [](Vec2 p) {
             return sdf::Capsule(p, {30, 40}, {90, 80}, 10);
         },
         glowing,
         PaintMode::Add},
        {"linear box", Rect::FromCenter({60, 60}, {40, 30}),
         [](Vec2 p) {
             return sdf::RoundedBox(p, {60, 60}, {40, 30}, 8);
         },
         linear, PaintMode::Over},
        {"radial eraser", {{10, 10}, {110, 110}}, bowtieDistance, radial, PaintMode::Erase},
        {"ring past the border", Rect::FromCenter({0, 120}, {70, 70}),
         [](Vec2 p) {
             // The absolute value turns the disc into a band of 6 px to either side of radius 60.
             // Its centre sits on a corner of the picture, so most of the ring falls outside.
             return std::fabs(sdf::Circle(p, {0, 120}, 60)) - 6;
         },
         glowing, PaintMode::Over},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image settled = Patterned(120, 120), asked = Patterned(120, 120);
        Canvas fast(settled), slow(asked);
        fast.SetMode(c.mode);
        slow.SetMode(c.mode);
        // Exact allows a whole tile to be settled from one sample; Estimate gives no such promise,
        // so the second canvas asks pixel by pixel and serves as the reference.
        fast.Shape(c.bounds, c.distance, c.style, DistanceKind::Exact);
        slow.Shape(c.bounds, c.distance, c.style, DistanceKind::Estimate);
        // Bytes are compared without tolerance, so a tile settled a little too near an edge fails.
        EXPECT_EQ(settled.pixels, asked.pixels);
        EXPECT_NE(settled.pixels, Patterned(120, 120).pixels);  // it did paint
    }
}

TEST(RenderCanvas, APolygonsPreparedDistanceIsExactlyItsDistance) {
    const Vec2 l[6] = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    const Vec2 flat[3] = {{0, 0}, {10, 0}, {10, 0}};  // a repeated corner: an edge of length 0
    const Vec2 one[1] = {{3, 4}};
    // The empty span is a case too: with no corners at all, both forms must still agree.
    const std::span<const Vec2> shapes[] = {l, flat, one, {}};
    for (std::span<const Vec2> shape : shapes) {
        const sdf::PolygonDistance prepared(shape);
        // Steps of 0.75 are exact in binary, so the grid hits the inner corner (10, 10) of the L
        // itself. Results are compared for equality, and since NaN equals nothing, a division by
        // the zero-length edge would fail here as well.
        for (float y = -5.f; y <= 25.f; y += 0.75f)
            for (float x = -5.f; x <= 25.f; x += 0.75f)
                ASSERT_EQ(prepared({x, y}), sdf::Polygon({x, y}, shape))
                    << shape.size() << " corners at " << x << "," << y;
    }
}

}  // namespace
