/*
 * Renders frames with a gradient background on the camera's object and reads the draw list back:
 * vertex colours, vertex positions and the projection of the first pass stand in for pixels.
 * Values set after the first frame show only once a refresh is requested and another frame is run,
 * so the order set, request, frame matters. What is wanted and what was last drawn are separate
 * states, and the Drawn getters report the second. A fade length adds a time in which the old and
 * the new picture are both in the list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/BackgroundGradient.h"
#include "render_fixture.h"

using namespace engine;
using enginetest::RenderFixture;

namespace {

// The two ends share no channel, so a flipped or half mixed gradient cannot be taken for the right
// one.
const Color kRed(1, 0, 0), kBlue(0, 0, 1);

// The colour of the vertex nearest a screen point among the frame's first pass.
uint32_t VertexColorNear(const DrawList& list, Vec2 p) {
    // The frame must have drawn at least one vertex. On equal distance the strict comparison keeps
    // the vertex submitted first.
    const auto& v = list.Vertices();
    size_t best = 0;
    float bestD = 1e30f;
    for (size_t i = 0; i < v.size(); ++i) {
        float d = (Vec2{v[i].x, v[i].y} - p).SqrLength();
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return v[best].color;
}

// The gradient is written straight into the field before the first frame, so it shows without a
// refresh request.
struct GradientFixture : RenderFixture {
    BackgroundGradient* gradient;
    GradientFixture() {
        gradient = &camera->gameObject().AddComponent<BackgroundGradient>();
        gradient->gradient = Gradient::Between(kRed, kBlue);
    }
};

TEST(RenderBackground, VerticalRunsFromBottomToTopAndInvertFlipsIt) {
    GradientFixture f;
    f.Frame();
    // Screen y grows upwards: the start colour belongs at y = 0 and the end colour at y = 960.
    EXPECT_EQ(VertexColorNear(f.List(), {0, 0}), DrawList::PackColor(kRed, BlendMode::Alpha));
    EXPECT_EQ(VertexColorNear(f.List(), {0, 960}), DrawList::PackColor(kBlue, BlendMode::Alpha));
    f.gradient->SetInvertDirection(true);
    f.gradient->RequestRefresh();
    f.Frame();
    EXPECT_EQ(VertexColorNear(f.List(), {0, 0}), DrawList::PackColor(kBlue, BlendMode::Alpha));
    EXPECT_TRUE(f.gradient->DrawnInvertDirection());
}

TEST(RenderBackground, ChangesShowOnlyAfterARefreshRequest) {
    GradientFixture f;
    f.Frame();
    f.gradient->SetGradient(Gradient::Solid(Color(0, 1, 0)));
    f.gradient->SetInvertDirection(true);
    f.Frame();
    // The frame in between must not pick up either setter: both getters and the vertices still
    // tell of the first frame.
    EXPECT_EQ(f.gradient->DrawnGradient(), Gradient::Between(kRed, kBlue));
    EXPECT_FALSE(f.gradient->DrawnInvertDirection());
    EXPECT_EQ(VertexColorNear(f.List(), {0, 0}), DrawList::PackColor(kRed, BlendMode::Alpha));
    f.gradient->RequestRefresh();
    EXPECT_TRUE(f.gradient->RefreshPending());
    f.Frame();
    EXPECT_FALSE(f.gradient->RefreshPending());
    EXPECT_EQ(VertexColorNear(f.List(), {0, 0}),
              DrawList::PackColor(Color(0, 1, 0), BlendMode::Alpha));
}

TEST(RenderBackground, FillsTheScreenAsItsSizeChanges) {
    GradientFixture f;
    // No refresh is requested between the sizes, so the change of size alone has to renew the
    // geometry.
    for (Vec2 size : {Vec2{540, 960}, Vec2{1080, 2400}, Vec2{300, 200}}) {
        f.scene.SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
        f.Frame();
        float maxX = 0, maxY = 0;
        for (const DrawVertex& v : f.List().Vertices()) {
            maxX = std::max(maxX, v.x);
            maxY = std::max(maxY, v.y);
        }
        EXPECT_EQ(maxX, size.x);
        EXPECT_EQ(maxY, size.y);
        // The gradient is drawn in a screen pass before the camera's own pass.
        EXPECT_EQ(f.List().Passes()[0].viewProjection.m[0][0], 2.f / size.x);
    }
}

TEST(RenderBackground, ShapesAndInversionGiveTheColourAtAPoint) {
    BackgroundGradient g;
    struct Case {
        GradientShape shape;
        bool invert;
        Vec2 viewport;
        Color expected;
    };
    const Vec2 size{500, 1000};
    // The last case pins the radial scale: half the height of 1000 is 500 px from the centre, and
    // 500 / 1000 gives the even mix of both ends.
    const Case cases[] = {
        {GradientShape::Vertical, false, {0.3f, 0.f}, kRed},
        {GradientShape::Vertical, true, {0.3f, 0.f}, kBlue},
        {GradientShape::Horizontal, false, {1.f, 0.2f}, kBlue},
        {GradientShape::Horizontal, true, {1.f, 0.2f}, kRed},
        {GradientShape::Radial, false, {0.5f, 0.5f}, kRed},
        {GradientShape::Radial, true, {0.5f, 0.5f}, kBlue},
        {GradientShape::Radial, false, {0.5f, 1.f}, Color(0.5f, 0, 0.5f)},  // 500 px of 1000
    };
    for (const Case& c : cases) {
        // A fixture of its own lets each case write the fields before the first frame, with
        // nothing left over from the case before.
        RenderFixture f;
        auto& bg = f.camera->gameObject().AddComponent<BackgroundGradient>();
        bg.gradient = Gradient::Between(kRed, kBlue);
        bg.shape = c.shape;
        bg.invertDirection = c.invert;
        f.Frame();
        Color got = bg.ColorAt(c.viewport, size);
        EXPECT_NEAR(got.r, c.expected.r, 1e-4f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-4f);
    }
    (void)g;
}

TEST(RenderBackground, RadialGeometryHasItsCentreAtTheOrigin) {
    GradientFixture f;
    f.gradient->shape = GradientShape::Radial;
    f.gradient->radialOrigin = {0.25f, 0.75f};
    f.Frame();
    // The origin is a fraction of the screen: 0.25 * 540 = 135 and 0.75 * 960 = 720.
    EXPECT_EQ(VertexColorNear(f.List(), {135, 720}), DrawList::PackColor(kRed, BlendMode::Alpha));
}

// With a fade length, turning the direction around draws the old picture under the new one,
// the new one's alpha rising with real time; a change of colours alone shows at once.
TEST(RenderBackground, ADirectionChangeCrossFadesOverItsLength) {
    GradientFixture f;
    f.gradient->fadeSeconds = 0.4f;
    f.Frame();
    const size_t plain = f.List().Vertices().size();
    f.gradient->SetInvertDirection(true);
    f.gradient->RequestRefresh();
    f.Frame();
    EXPECT_TRUE(f.gradient->DrawnInvertDirection());   // the new state at once
    ASSERT_EQ(f.List().Vertices().size(), 2 * plain);  // old and new
    // Old vertices come first, so index plain is the first vertex of the new picture; alpha is the
    // top byte of a packed colour.
    auto alphaOfNew = [&] { return (f.List().Vertices()[plain].color >> 24) & 0xff; };
    const uint32_t early = alphaOfNew();
    for (int i = 0; i < 12; ++i) f.Frame();  // 0.2 s
    const uint32_t mid = alphaOfNew();
    EXPECT_GT(mid, early);
    EXPECT_LT(mid, 255u);
    // With the first faded frame that makes 1 + 12 + 14 = 27 frames of 1/60 s, or 0.45 s, which is
    // past the 0.4 s fade, so the old picture must be gone.
    for (int i = 0; i < 14; ++i) f.Frame();
    EXPECT_EQ(f.List().Vertices().size(), plain);
    EXPECT_EQ(VertexColorNear(f.List(), {0, 0}), DrawList::PackColor(kBlue, BlendMode::Alpha));
    // The fade length is still set, yet a vertex count back at plain shows that new colours alone
    // start no fade.
    f.gradient->SetGradient(Gradient::Solid(Color(0, 1, 0)));
    f.gradient->RequestRefresh();
    f.Frame();
    EXPECT_EQ(f.List().Vertices().size(), plain);
}

}  // namespace
