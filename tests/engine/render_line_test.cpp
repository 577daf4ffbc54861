/*
 * Feeds points, widths, caps and colours to a line renderer, draws a frame, and reads the
 * resulting vertices and indices from the draw list. The tests rely on the vertex order: first a
 * pair for each point along the line, then the start cap and the end cap. Bounds are asked of the
 * renderer directly, without a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/LineRenderer.h"
#include "render_fixture.h"

using namespace engine;
using enginetest::RenderFixture;

namespace {

LineRenderer& AddLine(RenderFixture& f, std::initializer_list<Vec3> pts) {
    GameObject& o = f.scene.CreateObject("Line");
    auto& l = o.AddComponent<LineRenderer>();
    std::vector<Vec3> v(pts);
    l.SetPositions(v);
    return l;
}

TEST(RenderLine, GeometryCountsFollowPointsAndCaps) {
    // For two points with caps of 4, that is 4 + 10 = 14 vertices and 6 + 30 = 36 indices.
    struct Case {
        int points, caps;
        size_t vertices, indices;
    };
    // 2 vertices per point, 6 indices per segment; each cap adds a centre and `caps` arc
    // points, and caps + 1 triangles.
    const Case cases[] = {{2, 0, 4, 6},
                          {3, 0, 6, 12},
                          {2, 4, 4 + 2 * 5, 6 + 2 * 5 * 3},
                          {4, 1, 8 + 2 * 2, 18 + 2 * 2 * 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, " << c.caps << " caps");
        RenderFixture f;
        LineRenderer& l = AddLine(f, {});
        // The line starts empty, so the count is set before each point is written by index.
        l.SetPositionCount(c.points);
        for (int i = 0; i < c.points; ++i)
            l.SetPosition(i, {static_cast<float>(i), (i % 2) * 0.5f, 0});
        l.numCapVertices = c.caps;
        f.Frame();
        EXPECT_EQ(f.List().Vertices().size(), c.vertices);
        EXPECT_EQ(f.List().Indices().size(), c.indices);
    }
}

TEST(RenderLine, WidthAndColourRunFromStartToEnd) {
    RenderFixture f;
    LineRenderer& l = AddLine(f, {{-2, 0, 0}, {2, 0, 0}});
    l.startWidth = 1.f;
    l.endWidth = 0.2f;
    l.colorGradient = Gradient::Between(Color(1, 0, 0), Color(0, 0, 1));
    f.Frame();
    const auto& v = f.List().Vertices();
    // The two vertices of a pair lie on opposite sides of the line; as it runs along x, their
    // distance in y is the width at that point.
    EXPECT_NEAR(std::fabs(v[0].y - v[1].y), 1.f, 1e-4f);
    EXPECT_NEAR(std::fabs(v[2].y - v[3].y), 0.2f, 1e-4f);
    EXPECT_EQ(v[0].color, DrawList::PackColor(Color(1, 0, 0), BlendMode::Alpha));
    EXPECT_EQ(v[3].color, DrawList::PackColor(Color(0, 0, 1), BlendMode::Alpha));
}

TEST(RenderLine, RoundCapsStayOnTheCircleAroundTheEnds) {
    RenderFixture f;
    LineRenderer& l = AddLine(f, {{0, 0, 0}, {3, 0, 0}});
    l.SetWidth(1.f);
    l.numCapVertices = 5;
    f.Frame();
    // Two points take vertices 0 to 3, so the start cap is 4 to 9 and the end cap 10 to 15, each
    // led by its centre.
    const auto& v = f.List().Vertices();
    // Start cap: centre, then arc points behind the start (x < 0), at radius 0.5.
    EXPECT_EQ(v[4].x, 0.f);
    for (int k = 5; k < 10; ++k) {
        EXPECT_NEAR(std::hypot(v[static_cast<size_t>(k)].x, v[static_cast<size_t>(k)].y), 0.5f,
                    1e-4f);
        EXPECT_LT(v[static_cast<size_t>(k)].x, 1e-4f);
    }
    for (int k = 11; k < 16; ++k) EXPECT_GT(v[static_cast<size_t>(k)].x, 3.f - 1e-4f);
}

TEST(RenderLine, LocalSpaceFollowsTheObjectAndBoundsCoverTheWidth) {
    RenderFixture f;
    LineRenderer& l = AddLine(f, {{0, 0, 0}, {1, 0, 0}});
    l.SetWidth(0.4f);
    l.useWorldSpace = false;
    l.transform().SetLocalPosition({2, 3, 0});
    // The object's offset puts the line at x 2 to 3 and y 3. Half the width, 0.2, is added around
    // it: x 1.8 to 3.2, top at 3.2.
    Bounds b = l.WorldBounds();
    EXPECT_NEAR(b.Min().x, 1.8f, 1e-4f);
    EXPECT_NEAR(b.Max().x, 3.2f, 1e-4f);
    EXPECT_NEAR(b.Max().y, 3.2f, 1e-4f);
    l.useWorldSpace = true;
    // In world space the object's position no longer counts, so points 0 and 1 centre on 0.5.
    EXPECT_NEAR(l.WorldBounds().center.x, 0.5f, 1e-4f);
}

TEST(RenderLine, DegenerateLinesDrawNothing) {
    RenderFixture f;
    AddLine(f, {{1, 1, 0}});
    AddLine(f, {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}});  // all one point
    AddLine(f, {});
    f.Frame();
    EXPECT_TRUE(f.List().Vertices().empty());
}

}  // namespace
