// Canvas scaling and rectangle layout: the same layout at two screen sizes, stretched and
// pinned anchors, pivots, nesting, and hit tests that follow rotation and scale.
#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

namespace {

using namespace engine;
using engine::ui::Canvas;
using uitest::UiRig;

void ExpectRect(const Rect& r, Rect want, const char* what) {
    EXPECT_NEAR(r.min.x, want.min.x, 1e-3) << what;
    EXPECT_NEAR(r.min.y, want.min.y, 1e-3) << what;
    EXPECT_NEAR(r.max.x, want.max.x, 1e-3) << what;
    EXPECT_NEAR(r.max.y, want.max.y, 1e-3) << what;
}

TEST(CanvasScale, MatchesWidthHeightOrABlend) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    const Vec2 ref{1080, 1920};
    const Case cases[] = {
        {{1080, 1920}, 0, 1},
        {{540, 960}, 0, 0.5f},
        {{1440, 2560}, 1, 4 / 3.f},
        {{1080, 1600}, 0, 1},                            // shorter phone, width matched
        {{1080, 1600}, 1, 1600 / 1920.f},                // height matched
        {{1080, 1600}, 0.5f, std::sqrt(1600 / 1920.f)},  // halfway in log space
        {{1080, 1600}, 7, 1600 / 1920.f},                // match is clamped to 0..1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFor(c.screen, ref, c.match), c.scale, 1e-5)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    EXPECT_EQ(Canvas::ScaleFor({540, 960}, {0, 0}, 0), 1);  // no reference: pixels as they are
    EXPECT_EQ(Canvas::ScaleFor({540, 960}, {1080, 1920}, std::nanf("")), 0.5f);
}

// The HUD of a portrait screen: a bar across the top, a pause button in the top-right corner,
// a panel above the centre, a label inset in the bar, a marker pinned bottom-left.
struct Hud {
    explicit Hud(Vec2 screen) : rig(screen) {
        GameObject& bar = rig.Widget("TopBar", nullptr, {0, 1}, {1, 1}, {0, 0}, {0, 200});
        UiRig::R(bar).pivot = {0.5f, 1};
        GameObject& pause = rig.Widget("Pause", nullptr, {1, 1}, {1, 1}, {-40, -40}, {120, 120});
        UiRig::R(pause).pivot = {1, 1};
        rig.Widget("Panel", {0, 100}, {400, 100});
        rig.Widget("Label", &bar, {0, 0}, {1, 1}, {0, 0}, {-40, -40});
        GameObject& marker = rig.Widget("Marker", nullptr, {0, 0}, {0, 0}, {10, 10}, {100, 50});
        UiRig::R(marker).pivot = {0, 0};
        rig.Layout();
    }
    Rect Screen(const char* path) { return UiRig::R(*rig.root.Find(path)).ScreenBounds(); }
    UiRig rig;
};

TEST(RectLayout, TheSameLayoutAtTwoScreenSizes) {
    // At the reference size canvas units are pixels.
    Hud a({1080, 1920});
    EXPECT_FLOAT_EQ(a.rig.canvas.ScaleFactor(), 1.f);
    ExpectRect(a.Screen("TopBar"), {{0, 1720}, {1080, 1920}}, "bar");
    ExpectRect(a.Screen("Pause"), {{920, 1760}, {1040, 1880}}, "pause");
    ExpectRect(a.Screen("Panel"), {{340, 1010}, {740, 1110}}, "panel");
    ExpectRect(a.Screen("TopBar/Label"), {{20, 1740}, {1060, 1900}}, "label");
    ExpectRect(a.Screen("Marker"), {{10, 10}, {110, 60}}, "marker");

    // A taller phone at half the width: scale 0.5, the canvas is 1080 x 2400 units. The bar
    // still spans the top, the button stays in the corner, the panel stays above the centre.
    Hud b({540, 1200});
    EXPECT_FLOAT_EQ(b.rig.canvas.ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(b.rig.canvas.Size().y, 2400.f);
    ExpectRect(b.Screen("TopBar"), {{0, 1100}, {540, 1200}}, "bar");
    ExpectRect(b.Screen("Pause"), {{460, 1120}, {520, 1180}}, "pause");
    ExpectRect(b.Screen("Panel"), {{170, 625}, {370, 675}}, "panel");
    ExpectRect(b.Screen("TopBar/Label"), {{10, 1110}, {530, 1190}}, "label");
    ExpectRect(b.Screen("Marker"), {{5, 5}, {55, 30}}, "marker");
    // Sizes in canvas units follow the anchors: the stretched bar is as wide as the canvas.
    EXPECT_FLOAT_EQ(UiRig::R(*b.rig.root.Find("TopBar")).Size().x, 1080.f);
}

TEST(RectLayout, FollowsAScreenThatChangesSize) {
    Hud h({1080, 1920});
    h.rig.scene.SetScreenSize(540, 960);
    h.rig.Frame();  // every frame lays the canvases out first
    ExpectRect(h.Screen("Pause"), {{460, 880}, {520, 940}}, "pause");
}

TEST(RectLayout, PlainObjectsAnchorTheirChildrenToTheirOrigin) {
    UiRig rig;
    GameObject& group = rig.scene.CreateObject("Group", &rig.root);
    group.transform().SetLocalPosition({100, 0, 0});
    // Stretching anchors inside an object without a rectangle collapse onto its origin.
    GameObject& item = rig.Widget("Item", &group, {0, 0}, {1, 1}, {0, 0}, {50, 20});
    rig.Layout();
    ExpectRect(UiRig::R(item).ScreenBounds(),
               {{540 + 100 - 25, 960 - 10}, {540 + 100 + 25, 960 + 10}}, "item");
}

TEST(RectLayout, HitTestsFollowRotationAndScaleAndRejectSquashedRects) {
    UiRig rig;
    GameObject& b = rig.Widget("Wide", {0, 0}, {200, 100});
    rig.Layout();
    auto& rt = UiRig::R(b);
    const Vec2 c{540, 960};
    EXPECT_TRUE(rt.ContainsScreenPoint(c + Vec2{90, 0}));
    EXPECT_FALSE(rt.ContainsScreenPoint(c + Vec2{0, 80}));
    b.transform().SetLocalRotationZ(90);  // now tall
    EXPECT_FALSE(rt.ContainsScreenPoint(c + Vec2{90, 0}));
    EXPECT_TRUE(rt.ContainsScreenPoint(c + Vec2{0, 80}));
    b.transform().SetLocalRotationZ(0);
    b.transform().SetLocalScale({2, 2, 1});  // a pop scaled up
    EXPECT_TRUE(rt.ContainsScreenPoint(c + Vec2{190, 0}));
    b.transform().SetLocalScale({0, 0, 1});  // scaled in from nothing
    EXPECT_FALSE(rt.ContainsScreenPoint(c));
    Vec2 local;
    EXPECT_FALSE(rt.ScreenToLocal(c, local));
}

TEST(RectLayout, TheCanvasIgnoresAnyTransformGivenToItsObject) {
    UiRig rig({540, 960});
    rig.root.transform().SetLocalPosition({-999, 5, 3});
    rig.root.transform().SetLocalRotationZ(33);
    GameObject& w = rig.Widget("W", {0, 0}, {100, 100});
    rig.Layout();
    ExpectRect(UiRig::R(w).ScreenBounds(), {{245, 455}, {295, 505}}, "w");
}

}  // namespace
