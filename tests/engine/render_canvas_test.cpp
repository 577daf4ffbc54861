#include <gtest/gtest.h>

#include "engine/render/Canvas.h"
#include "engine/render/Sdf.h"

using namespace engine;

namespace {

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
    EXPECT_GT(edge, 20);
    EXPECT_LT(edge, 235);
}

TEST(RenderCanvas, GlowReachesBeyondTheShapeAndFades) {
    Picture p(96, 96);
    p.canvas.Circle({48, 48}, 10.f, {.glowRadius = 30.f, .glowColor = Color(1, 1, 1, 1)});
    int near = p.Alpha(48 + 14, 48), far = p.Alpha(48 + 30, 48), outside = p.Alpha(48 + 45, 48);
    EXPECT_GT(near, far);
    EXPECT_GT(far, 0);
    EXPECT_EQ(outside, 0);
}

TEST(RenderCanvas, PixelsStayPremultiplied) {
    Picture p(32, 32);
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
        EXPECT_EQ(sdf::Polygon(c.p, l) < 0, c.inside);
    }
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
        float r = Vec2{(p.x - 50) / 40, (p.y - 50) / 30}.Length();
        EXPECT_LE(r, 1.0001f);
        EXPECT_GE(r, 0.69f);
    }
    // Silly arguments are clamped, not trusted.
    EXPECT_EQ(Canvas::IrregularOutline({0, 0}, {1, 1}, -4, 5.f, 5.f, 0).size(), 3u);
}

TEST(RenderCanvas, ShapesNearTheBorderStayInsideThePicture) {
    Picture p(16, 16);
    p.canvas.Circle({-5, 20}, 12.f, {.glowRadius = 40.f});
    p.canvas.Glow({100, 100}, 500.f, Color::White());
    SUCCEED();  // no write outside the buffer (the sanitizers watch)
}

}  // namespace
