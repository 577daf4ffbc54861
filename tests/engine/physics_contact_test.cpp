// Solid contacts: delivered to both objects with the other side, normals that push each
// object away from the other, relative velocity at first touch, stay and end; collision
// filtering by layers.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "scene_probe.h"

namespace {

using namespace engine;
using enginetest::Journal;
using enginetest::Of;
using enginetest::Probe;
using Lines = std::vector<std::string>;

// The order shows only in the failure trace, which prints the value as a number: 0 is Box, 3 is
// Polygon.
enum class Shape { Box, Edge, Circle, Polygon };

// Static ground whose top is the line y = 0.
GameObject& MakeGround(Scene& s, Shape shape) {
    GameObject& g = s.CreateObject("Ground");
    switch (shape) {
        case Shape::Box:
            // The box is 1 high and centred half a unit down, so it covers y from -1 to 0 and x
            // from -10 to 10.
            g.transform().SetLocalPosition({0, -0.5f, 0});
            g.AddComponent<BoxCollider>().SetSize({20, 1});
            break;
        case Shape::Edge:
            g.AddComponent<EdgeCollider>().SetPoints({{-10, 0}, {10, 0}});
            break;
        case Shape::Circle:
            // The top of this circle reaches y = 0 only at x = 0 and drops away to both sides
            // (about 0.01 lower at x = 1), so whatever is to land at height 0 must come down at x
            // = 0.
            g.transform().SetLocalPosition({0, -50, 0});
            g.AddComponent<CircleCollider>().SetRadius(50);
            break;
        case Shape::Polygon:
            // Concave (a notch underneath), so it is made of several shapes meeting under x = 0.
            g.AddComponent<PolygonCollider>().SetPoints(
                {{-10, -2}, {-1, -2}, {0, -1}, {1, -2}, {10, -2}, {10, 0}, {-10, 0}});
            break;
    }
    return g;
}

// Keeps a copy of the collision, so that the checks can run after the frames instead of inside the
// handler. `first` means something only once `entered` is true.
struct Seen {
    bool entered = false;
    Collision first;
};

// Drops a ball on every ground shape, with both orders of creation. What each side is told must
// not depend on which collider was made first.
TEST(PhysicsContact, FallingBallReachesBothSidesWithOpposedNormals) {
    struct Case {
        Shape shape;
        bool groundFirst;
    };
    const Case cases[] = {{Shape::Box, true},     {Shape::Box, false},    {Shape::Edge, true},
                          {Shape::Edge, false},   {Shape::Circle, true},  {Shape::Circle, false},
                          {Shape::Polygon, true}, {Shape::Polygon, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(c.shape)
                                        << (c.groundFirst ? " ground first" : " ball first"));
        Scene s;
        // Without gravity the ball still has exactly the speed it was given when it touches, so
        // the relative velocity can be compared with 5.
        s.physics().SetGravity({0, 0});
        // A null pointer marks the cases where the ground has to wait until the ball and its
        // collider exist.
        GameObject* ground = c.groundFirst ? &MakeGround(s, c.shape) : nullptr;
        GameObject& ball = s.CreateObject("Ball");
        ball.transform().SetLocalPosition({0, 2, 0});
        auto& rb = ball.AddComponent<Rigidbody>();
        auto& ballCollider = ball.AddComponent<CircleCollider>();
        if (!ground) ground = &MakeGround(s, c.shape);
        Seen onBall, onGround;
        auto& bp = ball.AddComponent<Probe>(nullptr, "Ball");
        bp.onCollisionEnter = [&](Probe&, const Collision& col) {
            // A bounce may lead to a second enter with other velocities; the guard keeps the
            // values of the first touch.
            if (!onBall.entered) onBall = {true, col};
        };
        auto& gp = ground->AddComponent<Probe>(nullptr, "Ground");
        gp.onCollisionEnter = [&](Probe&, const Collision& col) {
            if (!onGround.entered) onGround = {true, col};
        };
        // A frame of no length takes the new objects through one frame before the velocity is set,
        // without using up any of the fall.
        s.Frame(0);
        rb.SetVelocity({0, -5});
        // This is 0.6 seconds. The ball's centre has 1.5 to go, from 2 down to 0.5, which at speed
        // 5 takes 0.3 seconds or about 15 steps; the rest lets it settle.
        for (int i = 0; i < 30; ++i) s.Frame(0.02f);

        // Without these two stops, the checks below would read a Collision that was never filled
        // in.
        ASSERT_TRUE(onBall.entered);
        ASSERT_TRUE(onGround.entered);
        // Each side gets the other's object, collider and body; only `otherCollider` is the
        // receiver's own.
        EXPECT_EQ(onBall.first.gameObject, ground);
        EXPECT_EQ(onBall.first.otherCollider, &ballCollider);
        EXPECT_EQ(onBall.first.collider, ground->GetComponent<Collider>());
        // The ground has no Rigidbody, so the ball is given none.
        EXPECT_EQ(onBall.first.rigidbody, nullptr);
        EXPECT_EQ(onGround.first.gameObject, &ball);
        EXPECT_EQ(onGround.first.collider, &ballCollider);
        EXPECT_EQ(onGround.first.rigidbody, &rb);

        EXPECT_NEAR(onBall.first.normal.x, 0, 1e-3f);
        EXPECT_NEAR(onBall.first.normal.y, 1, 1e-3f);  // pushes the ball up, off the ground
        EXPECT_NEAR(onGround.first.normal.y, -1, 1e-3f);
        EXPECT_NEAR(onBall.first.relativeVelocity.y, 5, 1e-3f);  // ground's minus the ball's
        // The same difference taken from the other side: the ball's -5 minus the ground's 0.
        EXPECT_NEAR(onGround.first.relativeVelocity.y, -5, 1e-3f);
        EXPECT_NEAR(onBall.first.point.y, 0, 0.05f);
        EXPECT_NEAR(onBall.first.point.x, 0, 0.05f);
        // The ball rests on the ground.
        EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.05f);
    }
}

// Both sides move here, so a relative velocity that left out one of the two bodies would give 3
// instead of 6.
TEST(PhysicsContact, TwoMovingBodiesSeeEachOthersVelocity) {
    Scene s;
    s.physics().SetGravity({0, 0});
    GameObject& a = s.CreateObject("A");
    a.transform().SetLocalPosition({-2, 0, 0});
    auto& ra = a.AddComponent<Rigidbody>();
    a.AddComponent<CircleCollider>();
    GameObject& b = s.CreateObject("B");
    b.transform().SetLocalPosition({2, 0, 0});
    auto& rbb = b.AddComponent<Rigidbody>();
    b.AddComponent<BoxCollider>();
    Seen onA, onB;
    a.AddComponent<Probe>(nullptr, "A").onCollisionEnter = [&](Probe&, const Collision& c) {
        onA = {true, c};
    };
    b.AddComponent<Probe>(nullptr, "B").onCollisionEnter = [&](Probe&, const Collision& c) {
        onB = {true, c};
    };
    s.Frame(0);
    ra.SetVelocity({3, 0});
    rbb.SetVelocity({-3, 0});
    // The gap is 4 less 0.5 for each half width, so 3. It closes at 6 a second, which takes 0.5
    // seconds or about 25 steps; 40 is only an upper limit. As the loop ends once A is told, B
    // must have been told by the end of that same frame.
    for (int i = 0; i < 40 && !onA.entered; ++i) s.Frame(0.02f);
    ASSERT_TRUE(onA.entered);
    ASSERT_TRUE(onB.entered);
    // A is on the left, so it is pushed further left, and B to the right.
    EXPECT_NEAR(onA.first.normal.x, -1, 1e-3f);
    EXPECT_NEAR(onB.first.normal.x, 1, 1e-3f);
    // The other's velocity minus one's own: -3 - 3 = -6 for A and 3 - (-3) = 6 for B. These are
    // the speeds before the bounce changes them.
    EXPECT_NEAR(onA.first.relativeVelocity.x, -6, 1e-3f);
    EXPECT_NEAR(onB.first.relativeVelocity.x, 6, 1e-3f);
    EXPECT_EQ(onA.first.rigidbody, &rbb);
    EXPECT_EQ(onB.first.rigidbody, &ra);
}

TEST(PhysicsContact, StayWhileRestingAndExitWhenLifted) {
    Journal j;
    Scene s;
    MakeGround(s, Shape::Box).AddComponent<Probe>(&j, "Ground");
    GameObject& ball = s.CreateObject("Ball");
    // The centre is one radius above the ground, so the ball touches from the first real step and
    // does not have to fall.
    ball.transform().SetLocalPosition({0, 0.5f, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<CircleCollider>();
    auto& bp = ball.AddComponent<Probe>(&j, "Ball");
    // Stays are written to the journal only where this is set; the ground's probe is left without
    // it.
    bp.noteStay = true;
    s.Frame(0);
    // Drops what the setup frame wrote, so that the lines counted below come from the ten steps
    // alone.
    j.clear();
    for (int i = 0; i < 10; ++i) s.Frame(0.02f);
    Lines seen = Of(j, "Ball");
    // One line a frame: the first has the enter and no stay, the other nine have a stay each. This
    // needs every 0.02 frame to make exactly one physics step.
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen[0], "CollisionEnter(Ground)");
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], "CollisionStay(Ground)");

    j.clear();
    ball.transform().SetPosition({0, 10, 0});
    // A single step must tell both sides of the end, and the ball must get no stay in that step.
    s.Frame(0.02f);
    EXPECT_EQ(Of(j, "Ball"), (Lines{"CollisionExit(Ground)"}));
    EXPECT_EQ(Of(j, "Ground"), (Lines{"CollisionExit(Ball)"}));
}

// A component with no stay handler beside the probe on the resting ball: it is asked once and
// then left out, while the probe goes on getting a stay every step.
TEST(PhysicsContact, StaysKeepComingBesideAComponentWithoutAHandler) {
    // Declares no collision handler at all, which is the case where the stays may pass a component
    // by.
    struct Quiet : Component {
        NERIVO_COMPONENT(Quiet)
    };
    Journal j;
    Scene s;
    MakeGround(s, Shape::Box);
    GameObject& ball = s.CreateObject("Ball");
    ball.transform().SetLocalPosition({0, 0.5f, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<CircleCollider>();
    ball.AddComponent<Quiet>();
    ball.AddComponent<Probe>(&j, "Ball").noteStay = true;
    // There is one Quiet before the probe and one after it, so leaving them out must not disturb
    // the probe's place among the components, whichever side they are on.
    ball.AddComponent<Quiet>();
    s.Frame(0);
    j.clear();
    for (int i = 0; i < 10; ++i) s.Frame(0.02f);
    Lines expected{"CollisionEnter(Ground)"};
    // Counts from 1 because the enter took the first of the ten frames.
    for (int i = 1; i < 10; ++i) expected.push_back("CollisionStay(Ground)");
    EXPECT_EQ(Of(j, "Ball"), expected);
}

// An edge chain is one Box2D shape per segment: a ball resting on a joint touches two of them,
// and sliding off one of them (still on the other) ends nothing.
TEST(PhysicsContact, EdgeFloorOfSeveralSegmentsIsOneContact) {
    Journal j;
    Scene s;
    GameObject& floor = s.CreateObject("Floor");
    // The joints are at x = -1 and x = 1. The ball starts right on the first one, touching the
    // left and the middle segment.
    floor.AddComponent<EdgeCollider>().SetPoints({{-3, 0}, {-1, 0}, {1, 0}, {3, 0}});
    GameObject& ball = s.CreateObject("Ball");
    ball.transform().SetLocalPosition({-1, 0.5f, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<CircleCollider>();
    ball.AddComponent<Probe>(&j, "Ball").noteStay = true;
    s.Frame(0);
    j.clear();
    for (int i = 0; i < 10; ++i) s.Frame(0.02f);
    ball.transform().SetPosition({0, 0.5f, 0});  // now on the middle segment only
    for (int i = 0; i < 10; ++i) s.Frame(0.02f);
    Lines expected{"CollisionEnter(Floor)"};
    // The 20 frames give one enter and 19 stays, straight through the move at frame 10. Events per
    // segment would show up as a second enter, doubled stays or an early exit.
    for (int i = 1; i < 20; ++i) expected.push_back("CollisionStay(Floor)");
    EXPECT_EQ(Of(j, "Ball"), expected);
    ball.transform().SetPosition({0, 5, 0});
    s.Frame(0.02f);
    // The journal still holds the earlier lines, so only the last is looked at: the exit comes
    // when no segment is touched any more.
    EXPECT_EQ(Of(j, "Ball").back(), "CollisionExit(Floor)");
}

// --- Layers ----------------------------------------------------------------------------------

TEST(PhysicsContact, LayersFilterContactsAndTriggers) {
    // `touches` stands for either kind of event: a collision with solid ground, or an overlap when
    // the ground is a trigger.
    struct Case {
        int ballLayer, groundLayer;
        bool ignore89, trigger, touches;
    };
    // Only the pair 8 and 9 is ever ignored. It has to work whichever side is on which layer,
    // while 8 with 8 and 8 with 10 go on touching under the same rule.
    const Case cases[] = {
        {0, 0, false, false, true}, {8, 9, false, false, true}, {8, 9, true, false, false},
        {9, 8, true, false, false}, {8, 8, true, false, true},  {8, 10, true, false, true},
        {8, 9, true, true, false},  {8, 8, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "ball " << c.ballLayer << " ground " << c.groundLayer
                     << (c.ignore89 ? " 8/9 ignored" : "") << (c.trigger ? " trigger" : ""));
        Journal j;
        Scene s;
        if (c.ignore89) s.physics().IgnoreLayerCollision(8, 9);
        // Set as (8, 9) and asked as (9, 8): the order of the two layers makes no difference.
        EXPECT_EQ(s.physics().GetIgnoreLayerCollision(9, 8), c.ignore89);
        GameObject& ground = MakeGround(s, Shape::Box);
        ground.SetLayer(c.groundLayer);
        ground.GetComponent<BoxCollider>()->SetTrigger(c.trigger);
        GameObject& ball = s.CreateObject("Ball");
        ball.SetLayer(c.ballLayer);
        ball.transform().SetLocalPosition({0, 2, 0});
        ball.AddComponent<Rigidbody>();
        ball.AddComponent<CircleCollider>();
        ball.AddComponent<Probe>(&j, "Ball");
        s.Frame(0);
        j.clear();
        // In 1.2 seconds the ball would fall about 7 if nothing stopped it, from 2 to about -5,
        // well past the ground's underside at -1.
        for (int i = 0; i < 60; ++i) s.Frame(0.02f);
        EXPECT_EQ(!j.empty(), c.touches);
        // A trigger reports the ball but does not hold it up, so the resting height is checked for
        // solid ground only.
        if (c.touches && !c.trigger) {
            EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.05f);
        }
        if (!c.touches) {
            EXPECT_LT(ball.transform().Position().y, -1.f);  // fell through
        }
    }
}

// The rule changes while the contact exists, so it has to reach running contacts as well as new
// ones.
TEST(PhysicsContact, IgnoringLayersWhileTouchingEndsTheContact) {
    Journal j;
    Scene s;
    GameObject& ground = MakeGround(s, Shape::Box);
    ground.SetLayer(9);
    GameObject& ball = s.CreateObject("Ball");
    ball.SetLayer(8);
    ball.transform().SetLocalPosition({0, 0.5f, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<CircleCollider>();
    ball.AddComponent<Probe>(&j, "Ball");
    s.Frame(0);
    j.clear();
    for (int i = 0; i < 5; ++i) s.Frame(0.02f);
    // Five frames of rest give a single line, as this probe does not note stays.
    ASSERT_EQ(Of(j, "Ball"), (Lines{"CollisionEnter(Ground)"}));
    s.physics().IgnoreLayerCollision(8, 9);
    for (int i = 0; i < 60; ++i) s.Frame(0.02f);
    // The journal was not cleared in between, so this also shows that the contact ended once and
    // did not begin again.
    EXPECT_EQ(Of(j, "Ball"), (Lines{"CollisionEnter(Ground)", "CollisionExit(Ground)"}));
    EXPECT_LT(ball.transform().Position().y, -1.f);
}

TEST(PhysicsContact, ChangingAnObjectsLayerAppliesToItsColliders) {
    Journal j;
    Scene s;
    // The rule is in force from the start, but the ball is still on its first layer, so it rests
    // on the ground at first.
    s.physics().IgnoreLayerCollision(8, 9);
    GameObject& ground = MakeGround(s, Shape::Box);
    ground.SetLayer(9);
    GameObject& ball = s.CreateObject("Ball");
    ball.transform().SetLocalPosition({0, 0.5f, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<CircleCollider>();
    ball.AddComponent<Probe>(&j, "Ball");
    s.Frame(0);
    j.clear();
    for (int i = 0; i < 5; ++i) s.Frame(0.02f);
    ASSERT_EQ(Of(j, "Ball"), (Lines{"CollisionEnter(Ground)"}));
    // The collider was made long before this call, so the change on the object has to be carried
    // on to it and end the contact under way.
    ball.SetLayer(8);  // now a layer the ground ignores
    for (int i = 0; i < 60; ++i) s.Frame(0.02f);
    EXPECT_EQ(Of(j, "Ball"), (Lines{"CollisionEnter(Ground)", "CollisionExit(Ground)"}));
    EXPECT_LT(ball.transform().Position().y, -1.f);
}

}  // namespace
