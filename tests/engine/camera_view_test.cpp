// Cameras: screen, viewport and world conversions at two screen sizes, and objects entering
// and leaving the view of orthographic and perspective cameras, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../common/NonNull.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "scene_probe.h"

namespace {

using namespace engine;
using enginetest::Journal;
using enginetest::Of;
using enginetest::Probe;
using Lines = std::vector<std::string>;

// The checks are non-fatal and made per coordinate, so one failure still reports the other axes
// and lets the test go on.
void ExpectNear(Vec3 a, Vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct ScreenCase {
    int width, height;
};
// One portrait and one landscape screen, with aspects 0.5625 and 1.6, so a swapped width and
// height cannot pass.
const ScreenCase kScreens[] = {{540, 960}, {1440, 900}};

TEST(CameraConversion, OrthographicViewportCornersAndRoundTrips) {
    for (const ScreenCase& sc : kScreens) {
        SCOPED_TRACE(testing::Message() << sc.width << "x" << sc.height);
        Scene s;
        s.SetScreenSize(sc.width, sc.height);
        GameObject& o = s.CreateObject("Cam");
        o.transform().SetLocalPosition({2, 30, -10});
        auto& cam = o.AddComponent<Camera>();
        // The size is half the view's height: around y 30 the camera sees 21 to 39.
        cam.orthographicSize = 9;
        // The casts come before the division; in integers 540 / 960 would be 0.
        const float aspect = float(sc.width) / float(sc.height);
        EXPECT_FLOAT_EQ(cam.Aspect(), aspect);

        // The z given to a conversion is the distance in front of the camera, so 10 from z -10
        // lands on world z 0. On the 540 by 960 screen the half width is 9 * 0.5625 = 5.0625,
        // which puts the left edge at x -3.0625.
        ExpectNear(cam.ViewportToWorldPoint({0, 0, 10}), {2 - 9 * aspect, 21, 0}, 1e-4f,
                   "bottom left");
        ExpectNear(cam.ViewportToWorldPoint({1, 1, 10}), {2 + 9 * aspect, 39, 0}, 1e-4f,
                   "top right");
        ExpectNear(cam.ViewportToWorldPoint({0.5f, 0.5f, 10}), {2, 30, 0}, 1e-4f, "centre");
        // Screen y counts up from the bottom, and x equal to the full width is the right edge of
        // the view.
        ExpectNear(cam.ScreenToWorldPoint({float(sc.width), 0, 10}), {2 + 9 * aspect, 21, 0}, 1e-3f,
                   "bottom right pixel");

        // The last point lies far outside the view and off the z 0 plane: conversions must neither
        // clamp to the screen nor lose the depth.
        const Vec3 points[] = {{0, 0, 0}, {2, 30, 0}, {-3.5f, 27.25f, 0}, {100, -50, 5}};
        for (Vec3 p : points) {
            ExpectNear(cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p)), p, 1e-3f,
                       "world->screen->world");
            ExpectNear(cam.ViewportToWorldPoint(cam.WorldToViewportPoint(p)), p, 1e-3f,
                       "world->viewport->world");
        }
        // Here the error is measured in pixels, hence the looser tolerance.
        const Vec3 pixels[] = {{0, 0, 10}, {float(sc.width) / 3, float(sc.height) * 0.8f, 10}};
        for (Vec3 px : pixels)
            ExpectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(px)), px, 1e-2f,
                       "screen->world->screen");
    }
}

TEST(CameraConversion, PerspectiveWidensWithDistance) {
    for (const ScreenCase& sc : kScreens) {
        SCOPED_TRACE(testing::Message() << sc.width << "x" << sc.height);
        Scene s;
        s.SetScreenSize(sc.width, sc.height);
        GameObject& o = s.CreateObject("Cam");
        o.transform().SetLocalPosition({0, 0, -10});
        auto& cam = o.AddComponent<Camera>();
        cam.orthographic = false;
        cam.fieldOfView = 60;
        const float aspect = float(sc.width) / float(sc.height);
        // The field of view is the full vertical angle, so half of 60 degrees gives 10 * tan(30°),
        // about 5.77, as the half height; the width follows from the aspect.
        const float half = 10 * std::tan(30 * std::numbers::pi_v<float> / 180);  // at distance 10

        ExpectNear(cam.ViewportToWorldPoint({1, 1, 10}), {half * aspect, half, 0}, 1e-3f, "at 10");
        ExpectNear(cam.ViewportToWorldPoint({1, 1, 20}), {2 * half * aspect, 2 * half, 10}, 1e-3f,
                   "at 20");
        // A point farther away lands nearer the centre of the screen.
        Vec3 nearPt = cam.WorldToViewportPoint({1, 1, 0});
        // On the portrait screen x falls from about 0.65 at distance 10 to about 0.54 at distance
        // 40.
        Vec3 farPt = cam.WorldToViewportPoint({1, 1, 30});
        EXPECT_GT(nearPt.x, farPt.x);
        // The z that comes back is the distance from the camera at z -10, not the world z, which
        // is what lets the round trips below restore the depth.
        EXPECT_NEAR(nearPt.z, 10, 1e-4f);
        EXPECT_NEAR(farPt.z, 40, 1e-4f);

        const Vec3 points[] = {{0, 0, 0}, {1, 2, 0}, {-4, 3, 25}, {7, -7, 100}};
        for (Vec3 p : points) {
            ExpectNear(cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p)), p, 2e-3f,
                       "world->screen->world");
            ExpectNear(cam.ViewportToWorldPoint(cam.WorldToViewportPoint(p)), p, 2e-3f,
                       "world->viewport->world");
        }
    }
}

TEST(CameraConversion, TurnedCameraAndMainCameraByTag) {
    Scene s;
    GameObject& a = s.CreateObject("A");
    // This camera is created first but has the greater depth, so a list in creation order would
    // fail the check on the first entry below.
    a.AddComponent<Camera>().depth = 5;
    GameObject& b = s.CreateObject("B");
    b.SetTag("MainCamera");
    b.transform().SetLocalPosition({0, 0, -10});
    b.transform().SetLocalRotationZ(90);
    auto& cam = b.AddComponent<Camera>();
    cam.depth = 1;
    EXPECT_EQ(s.MainCamera(), &cam);
    ASSERT_EQ(s.Cameras().size(), 2u);
    EXPECT_EQ(s.Cameras()[0], &cam);  // by depth
    // Turned a quarter left: the screen's right points along world +y.
    Vec3 right = cam.ViewportToWorldPoint({1, 0.5f, 10});
    EXPECT_NEAR(right.x, 0, 1e-3f);
    // Only the direction is checked here, since the test leaves the camera's size at its default.
    EXPECT_GT(right.y, 1.f);
    ExpectNear(cam.ViewportToWorldPoint(cam.WorldToViewportPoint({3, 4, 0})), {3, 4, 0}, 1e-3f,
               "turned");
}

TEST(CameraConversion, DrawingOrderFollowsDepthChangedAfterCreation) {
    Scene s;
    auto& ui = s.CreateObject("UI").AddComponent<Camera>();
    auto& main = s.CreateObject("Main").AddComponent<Camera>();
    auto& back = s.CreateObject("Back").AddComponent<Camera>();
    ui.depth = 2;  // set after it was added, as scene code does
    main.depth = 1;
    back.depth = -1;
    // The cameras were created in the order ui, main, back, so this order can come only from the
    // depths set afterwards.
    EXPECT_EQ(s.Cameras(), (std::vector<Camera*>{&back, &main, &ui}));
    EXPECT_EQ(s.MainCamera(), &back);  // no "MainCamera" tag: the first by depth
    // Raising the depth from 1 to 3 carries this camera past the one at 2, so an order kept from
    // the earlier call would be wrong.
    main.depth = 3;
    EXPECT_EQ(s.Cameras(), (std::vector<Camera*>{&back, &ui, &main}));
    // A disabled camera drops out of the list, while the rest keep their order.
    main.SetEnabled(false);
    EXPECT_EQ(s.Cameras(), (std::vector<Camera*>{&back, &ui}));
}

// --- Visibility ------------------------------------------------------------------------------

// A renderer with a settable box around its object.
class Quad : public Renderer {
public:
    NERIVO_COMPONENT(Quad)
    Vec3 extents{0.5f, 0.5f, 0};
    // The extents are half sizes around the object's position: at y 5.4 the default box spans 4.9
    // to 5.9. Rotation and scale play no part.
    Bounds WorldBounds() const override { return {transform().Position(), extents}; }
};

struct VisibilityFixture : ::testing::Test {
    // Declared before the scene so that it is destroyed after it, because the probe in the scene
    // is given its address.
    Journal j;
    Scene s;
    Camera* ortho = nullptr;
    GameObject* thing = nullptr;

    void SetUp() override {
        s.SetScreenSize(540, 960);
        GameObject& c = s.CreateObject("Ortho");
        c.transform().SetLocalPosition({0, 0, -10});
        ortho = &c.AddComponent<Camera>();
        ortho->orthographicSize = 5;  // sees y in [-5, 5], x in [-2.8125, 2.8125]
        thing = &s.CreateObject("Thing");
        thing->AddComponent<Quad>();
        // The probe sits on the same object as the renderer, which is how it gets to hear of the
        // renderer's visibility.
        thing->AddComponent<Probe>(&j, "T");
        // Start and the first Visible are still to come: they are written by the first frame a
        // test runs.
        j.clear();
    }
    // Moves the object and runs one frame, because entering or leaving the view is noticed in a
    // frame and not by the move. The journal gains a line only when the visibility changes.
    void MoveTo(Vec3 p) {
        thing->transform().SetPosition(p);
        s.Frame(1.f / 60.f);
    }
};

TEST_F(VisibilityFixture, EnterAndLeaveTheOrthographicView) {
    s.Frame(1.f / 60.f);
    EXPECT_EQ(Of(j, "T"), (Lines{"Start", "Visible"}));
    j.clear();
    MoveTo({0, 5.4f, 0});  // its lower edge still inside
    EXPECT_TRUE(j.empty());
    // The lower edge is now at 5.1, past the top of the view at 5.
    MoveTo({0, 5.6f, 0});
    EXPECT_EQ(j, (Lines{"T:Invisible"}));
    // Moving about while out of view adds no second Invisible.
    MoveTo({0, 20, 0});
    // The left edge of the box is at 2.7, inside the view's 2.8125; at 3.4 below it is at 2.9 and
    // outside.
    MoveTo({3.2f, 0, 0});  // just inside the right edge
    EXPECT_EQ(j, (Lines{"T:Invisible", "T:Visible"}));
    MoveTo({3.4f, 0, 0});
    EXPECT_EQ(j, (Lines{"T:Invisible", "T:Visible", "T:Invisible"}));
    EXPECT_FALSE(NonNull(thing->GetComponent<Quad>()).IsVisible());
}

TEST_F(VisibilityFixture, BehindTheCameraOrBeyondItsFarPlaneIsOutOfView) {
    s.Frame(1.f / 60.f);
    j.clear();
    MoveTo({0, 0, -20});
    EXPECT_EQ(j, (Lines{"T:Invisible"}));
    // The object comes back into view before the far plane is pulled in, so that the next loss of
    // view can be put down to the far plane alone.
    MoveTo({0, 0, 0});
    ortho->farClip = 5;
    // The object is 11 from the camera, beyond the far plane at 5.
    MoveTo({0, 0, 1});
    EXPECT_EQ(j, (Lines{"T:Invisible", "T:Visible", "T:Invisible"}));
}

TEST_F(VisibilityFixture, PerspectiveCameraSeesFartherOutAtGreaterDepth) {
    // The orthographic camera has to go first, or it could keep the object in view by itself.
    ortho->gameObject().SetActive(false);
    GameObject& c = s.CreateObject("Persp");
    c.transform().SetLocalPosition({0, 0, -10});
    auto& persp = c.AddComponent<Camera>();
    persp.orthographic = false;
    persp.fieldOfView = 60;  // half height 5.77 at distance 10, 11.5 at 20
    s.Frame(1.f / 60.f);
    j.clear();
    // The lower edge at 6.5 is above the half height of 5.77 at this distance, but below the 11.5
    // available at distance 20.
    MoveTo({0, 7, 0});
    EXPECT_EQ(j, (Lines{"T:Invisible"}));
    MoveTo({0, 7, 10});  // same height, farther away: in view again
    EXPECT_EQ(j, (Lines{"T:Invisible", "T:Visible"}));
    // The object is centred 0.1 ahead of the camera, so the sides of the view cannot exclude it.
    MoveTo({0, 0, -9.9f});  // in front of the near plane only
    EXPECT_EQ(j, (Lines{"T:Invisible", "T:Visible", "T:Invisible"}));
}

TEST_F(VisibilityFixture, InvisibleOnlyWhenNoCameraSeesIt) {
    GameObject& c2 = s.CreateObject("High");
    c2.transform().SetLocalPosition({0, 10, -10});
    c2.AddComponent<Camera>().orthographicSize = 5;  // sees y in [5, 15]
    s.Frame(1.f / 60.f);
    j.clear();
    // The move from one camera's view to the other's happens within one frame, so the object is
    // never unseen and nothing is written.
    MoveTo({0, 8, 0});  // left the first, inside the second
    MoveTo({0, 14, 0});
    EXPECT_TRUE(j.empty());
    MoveTo({0, 30, 0});
    EXPECT_EQ(j, (Lines{"T:Invisible"}));
}

TEST_F(VisibilityFixture, CullingMaskHidesALayer) {
    // The layer and mask are set before the first frame, so the object starts out hidden: Start
    // arrives without Visible.
    thing->SetLayer(5);
    ortho->cullingMask = Layers::kAll & ~Layers::Bit(5);
    s.Frame(1.f / 60.f);
    EXPECT_EQ(Of(j, "T"), (Lines{"Start"}));
    // Restoring the mask is enough to bring the object into view, without moving it.
    ortho->cullingMask = Layers::kAll;
    s.Frame(1.f / 60.f);
    EXPECT_EQ(Of(j, "T"), (Lines{"Start", "Visible"}));
}

TEST_F(VisibilityFixture, SwitchingTheRendererOffLeavesTheViewAndBackOnEntersIt) {
    s.Frame(1.f / 60.f);
    j.clear();
    thing->GetComponent<Quad>()->SetEnabled(false);
    // Checked before any frame runs: switching off reports at once, whereas switching back on is
    // checked after a frame.
    EXPECT_EQ(j, (Lines{"T:Invisible"}));
    s.Frame(1.f / 60.f);
    thing->GetComponent<Quad>()->SetEnabled(true);
    s.Frame(1.f / 60.f);
    EXPECT_EQ(j, (Lines{"T:Invisible", "T:Visible"}));
}

TEST_F(VisibilityFixture, TwoRenderersOnOneObjectEnterOnceAndLeaveOnce) {
    auto& far = thing->AddComponent<Quad>();
    far.extents = {0.5f, 10, 0};  // reaches far up
    s.Frame(1.f / 60.f);
    // The probe is told once per object, not once per renderer.
    EXPECT_EQ(std::count(j.begin(), j.end(), "T:Visible"), 1);
    j.clear();
    // The small box spans -10.5 to -9.5, below the view's edge at -5, while the tall one spans -20
    // to 0. The object counts as visible while either is in view.
    MoveTo({0, -10, 0});  // the small one left, the tall one still reaches in
    EXPECT_TRUE(j.empty());
    MoveTo({0, -30, 0});
    EXPECT_EQ(j, (Lines{"T:Invisible"}));
}

TEST_F(VisibilityFixture, RemovingTheCameraHidesEverything) {
    s.Frame(1.f / 60.f);
    j.clear();
    s.Remove(ortho->gameObject());
    s.Frame(1.f / 60.f);
    // The second frame shows that Invisible is not repeated while no camera is left.
    s.Frame(1.f / 60.f);
    EXPECT_EQ(j, (Lines{"T:Invisible"}));
    EXPECT_EQ(s.MainCamera(), nullptr);
}

}  // namespace
