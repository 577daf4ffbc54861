// Raycasts (point, normal, distance, layer mask, triggers) and static colliders that follow
// their objects when game code moves them.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layers.h"
#include "scene_probe.h"

namespace {

using namespace engine;
using enginetest::Journal;
using enginetest::Of;
using enginetest::Probe;

// A small course: a 2x2 box at (0, 5) on layer 8, a circle of radius 1 at (5, 0) on layer 9,
// a box turned by 45 degrees at (-5, 0) on layer 8, an edge along x = 10 on layer 10,
// and a trigger box at (0, 2) on layer 8.
struct RaycastFixture : ::testing::Test {
    // googletest builds a new fixture for each test, so a test may move or remove these objects
    // without upsetting the others. The scene owns them; the pointers below only refer to them.
    Scene s;
    GameObject* box = nullptr;
    GameObject* circle = nullptr;
    GameObject* diamond = nullptr;
    GameObject* wall = nullptr;
    GameObject* trigger = nullptr;

    GameObject& Make(const char* name, Vec3 at, int layer) {
        GameObject& o = s.CreateObject(name);
        o.transform().SetLocalPosition(at);
        o.SetLayer(layer);
        return o;
    }
    // No frame is run here, and some tests cast their rays straight away, so colliders must be
    // found by a ray before the first step.
    void SetUp() override {
        box = &Make("Box", {0, 5, 0}, 8);
        // Covers x from -1 to 1 and y from 4 to 6.
        box->AddComponent<BoxCollider>().SetSize({2, 2});
        circle = &Make("Circle", {5, 0, 0}, 9);
        circle->AddComponent<CircleCollider>().SetRadius(1);
        diamond = &Make("Diamond", {-5, 0, 0}, 8);
        // Turned by 45 degrees, the box has its corners straight left, right, up and down, each
        // about 1.414 from the centre.
        diamond->transform().SetLocalRotationZ(45);
        diamond->AddComponent<BoxCollider>().SetSize({2, 2});
        wall = &Make("Wall", {10, 0, 0}, 10);
        // The points are relative to the object, so the edge stands at x = 10 from y = -5 to 5.
        wall->AddComponent<EdgeCollider>().SetPoints({{0, -5}, {0, 5}});
        trigger = &Make("Trigger", {0, 2, 0}, 8);
        // With its default size of 1x1 it covers y from 1.5 to 2.5, right in the way of the rays
        // that go up from the origin to the box.
        trigger->AddComponent<BoxCollider>().SetTrigger(true);
    }
};

TEST_F(RaycastFixture, PointNormalAndDistance) {
    // Half the diagonal of a 2x2 box: how far the diamond's corners are from its centre.
    const float r2 = std::sqrt(2.f);
    // `distance` is how far the ray may go and `dist` how far away the hit is expected. A zero
    // `normal` means that its direction is not checked.
    struct Case {
        const char* what;
        Vec2 origin, dir;
        float distance;
        uint32_t mask;
        const char* hit;  // nullptr: nothing
        Vec2 point, normal;
        float dist;
    };
    // In "turned box" the ray runs 0.5 left of the centre and meets the lower left side at y = 0.5
    // - 1.414 = -0.914, which is 4.086 from its start at -5. A direction of (0, 7) still gives a
    // distance of 4, so distances are in world units, not in lengths of the direction. "closest of
    // two" meets a corner, where no single normal is right, so it gives none.
    const Case cases[] = {
        {"box from below", {0, 0}, {0, 1}, 100, Layers::kAll, "Box", {0, 4}, {0, -1}, 4},
        {"box from above", {0, 10}, {0, -1}, 100, Layers::kAll, "Box", {0, 6}, {0, 1}, 4},
        {"direction of any length", {0, 0}, {0, 7}, 100, Layers::kAll, "Box", {0, 4}, {0, -1}, 4},
        {"box from the left", {-3, 5}, {1, 0}, 100, Layers::kAll, "Box", {-1, 5}, {-1, 0}, 2},
        {"circle", {0, 0}, {1, 0}, 100, Layers::kAll, "Circle", {4, 0}, {-1, 0}, 4},
        {"circle from below", {5, -3}, {0, 1}, 100, Layers::kAll, "Circle", {5, -1}, {0, -1}, 2},
        {"turned box",
         {-5.5f, -5},
         {0, 1},
         100,
         Layers::kAll,
         "Diamond",
         {-5.5f, 0.5f - r2},
         {-0.7071f, -0.7071f},
         5.5f - r2},
        {"edge from the left", {7, 0}, {1, 0}, 100, Layers::kAll, "Wall", {10, 0}, {-1, 0}, 3},
        {"edge from the right", {13, 1}, {-1, 0}, 100, Layers::kAll, "Wall", {10, 1}, {1, 0}, 3},
        {"too short", {0, 0}, {0, 1}, 3.9f, Layers::kAll, nullptr, {}, {}, 0},
        {"closest of two",
         {-10, 0},
         {1, 0},
         100,
         Layers::kAll,
         "Diamond",
         {-5 - r2, 0},
         {},
         5 - r2},
        {"mask skips the nearer",
         {-10, 0},
         {1, 0},
         100,
         Layers::Bit(9),
         "Circle",
         {4, 0},
         {-1, 0},
         14},
        {"mask of two layers",
         {-10, 0},
         {1, 0},
         100,
         Layers::Bit(9) | Layers::Bit(10),
         "Circle",
         {4, 0},
         {-1, 0},
         14},
        {"mask with nothing on it", {0, 0}, {0, 1}, 100, Layers::Bit(9), nullptr, {}, {}, 0},
        {"empty mask", {0, 0}, {0, 1}, 100, 0, nullptr, {}, {}, 0},
        {"zero direction", {0, 0}, {0, 0}, 100, Layers::kAll, nullptr, {}, {}, 0},
        {"zero distance", {0, 0}, {0, 1}, 0, Layers::kAll, nullptr, {}, {}, 0},
        {"negative distance", {0, 0}, {0, 1}, -5, Layers::kAll, nullptr, {}, {}, 0},
        {"nothing that way", {0, 0}, {0, -1}, 100, Layers::kAll, nullptr, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit h = s.physics().Raycast(c.origin, c.dir, c.distance, c.mask);
        if (!c.hit) {
            EXPECT_FALSE(h);
            // A miss has no collider to look at, so the checks below must not be reached.
            continue;
        }
        ASSERT_TRUE(h);
        EXPECT_EQ(h.collider->gameObject().Name(), c.hit);
        EXPECT_NEAR(h.point.x, c.point.x, 0.02f);
        EXPECT_NEAR(h.point.y, c.point.y, 0.02f);
        EXPECT_NEAR(h.distance, c.dist, 0.02f);
        // Skipped for the hit on the corner; the length of the normal is still checked after this.
        if (c.normal.x != 0 || c.normal.y != 0) {
            EXPECT_NEAR(h.normal.x, c.normal.x, 1e-3f);
            EXPECT_NEAR(h.normal.y, c.normal.y, 1e-3f);
        }
        EXPECT_NEAR(h.normal.Length(), 1.f, 1e-4f);
    }
}

TEST_F(RaycastFixture, TriggersAreSkippedUnlessAskedFor) {
    // The trigger is nearer than the box and on an allowed layer, yet without the last argument
    // the ray goes through it.
    RaycastHit h = s.physics().Raycast({0, 0}, {0, 1}, 100, Layers::kAll);
    ASSERT_TRUE(h);
    EXPECT_EQ(&h.collider->gameObject(), box);
    h = s.physics().Raycast({0, 0}, {0, 1}, 100, Layers::kAll, true);
    ASSERT_TRUE(h);
    EXPECT_EQ(&h.collider->gameObject(), trigger);
    // The trigger's underside is at 2 - 0.5 = 1.5.
    EXPECT_NEAR(h.distance, 1.5f, 0.02f);
}

TEST_F(RaycastFixture, SwitchedOffAndRemovedCollidersAreNotHit) {
    // No frame is run between the switch and the ray, so switching off, and on again below, must
    // take effect at once.
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(s.physics().Raycast({0, 0}, {0, 1}, 100, Layers::Bit(8)));
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(s.physics().Raycast({0, 0}, {0, 1}, 100, Layers::Bit(8)));
    s.Remove(*box);
    // The removal is looked at only after a frame has passed. `box` must not be used from here on.
    s.Frame(0.02f);
    EXPECT_FALSE(s.physics().Raycast({0, 0}, {0, 1}, 100, Layers::Bit(8)));
}

// --- Static colliders that follow their objects -----------------------------------------------

TEST_F(RaycastFixture, StaticColliderFollowsItsObjectAtTheNextStep) {
    box->transform().SetPosition({0, 8, 0});
    s.Frame(0.02f);
    RaycastHit h = s.physics().Raycast({0, 0}, {0, 1}, 100, Layers::Bit(8), false);
    ASSERT_TRUE(h);
    // The box is 2 high, so with its centre at 8 its underside is at 7.
    EXPECT_NEAR(h.point.y, 7, 0.02f);

    // Turned by its parent: a child collider follows the parent's move and turn.
    GameObject& arm = s.CreateObject("Arm");
    GameObject& hand = s.CreateObject("Hand", &arm);
    hand.SetLayer(11);
    hand.transform().SetLocalPosition({3, 0, 0});
    hand.AddComponent<CircleCollider>().SetRadius(0.5f);
    // Only the parent is changed, and after the child's collider was made. The hand's own local
    // position stays as it was, so its collider has to notice the change through the parent.
    arm.transform().SetLocalPosition({0, -20, 0});
    arm.transform().SetLocalRotationZ(90);  // the hand is now at (0, -17)
    s.Frame(0.02f);
    h = s.physics().Raycast({0, -30}, {0, 1}, 100, Layers::Bit(11));
    ASSERT_TRUE(h);
    EXPECT_EQ(&h.collider->gameObject(), &hand);
    // The hand's (3, 0) turned by 90 degrees is (0, 3); with the arm at -20 that makes -17, and
    // the radius of 0.5 puts the underside at -17.5.
    EXPECT_NEAR(h.point.y, -17.5f, 0.02f);
}

TEST(PhysicsStatic, MovedStaticGroundCarriesWhatRestsOnIt) {
    Journal j;
    Scene s;
    GameObject& ground = s.CreateObject("Ground");
    ground.transform().SetLocalPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({10, 1});
    GameObject& ball = s.CreateObject("Ball");
    ball.transform().SetLocalPosition({0, 0.5f, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<CircleCollider>();
    ball.AddComponent<Probe>(&j, "Ball");
    // Lets the ball come to rest first, so that the climb is measured from a known height.
    for (int i = 0; i < 10; ++i) s.Frame(0.02f);
    ASSERT_NEAR(ball.transform().Position().y, 0.5f, 0.05f);
    // Game code lifts the ground bit by bit (a rising platform); the ball stays on top.
    for (int i = 0; i < 50; ++i) {
        // 50 moves of 0.02 raise the ground by 1, so the ball should go from 0.5 to 1.5.
        ground.transform().Translate({0, 0.02f, 0});
        s.Frame(0.02f);
    }
    EXPECT_NEAR(ball.transform().Position().y, 1.5f, 0.1f);
    // The journal is never cleared, so this covers all 60 frames: moving the ground must not break
    // the contact and begin a new one.
    EXPECT_EQ(std::count(j.begin(), j.end(), "Ball:CollisionEnter(Ground)"), 1);
}

TEST(PhysicsStatic, ScaledStaticColliderTakesItsNewSize) {
    Scene s;
    GameObject& box = s.CreateObject("Box");
    box.AddComponent<BoxCollider>().SetSize({2, 2});
    s.Frame(0.02f);
    RaycastHit h = s.physics().Raycast({0, -10}, {0, 1}, 100, Layers::kAll);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h.point.y, -1, 0.02f);
    // The size of 2 becomes 6, so the underside goes from -1 to -3 although the object has not
    // moved.
    box.transform().SetLocalScale({3, 3, 1});
    s.Frame(0.02f);
    h = s.physics().Raycast({0, -10}, {0, 1}, 100, Layers::kAll);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h.point.y, -3, 0.02f);
}

// A collider whose points make no shape yet (fewer than three) gets its shape when they do,
// on a body as well as static.
TEST(PhysicsBody, ColliderGetsItsShapeWhenItsPointsBecomeValid) {
    for (bool onBody : {true, false}) {
        SCOPED_TRACE(onBody ? "on a body" : "static");
        Scene s;
        s.physics().SetGravity({0, 0});
        GameObject& o = s.CreateObject("Rock");
        if (onBody) o.AddComponent<Rigidbody>();
        auto& poly = o.AddComponent<PolygonCollider>();
        poly.SetPoints({{0, 0}, {1, 1}});
        // The ray crosses the line between the two points at (0.5, 0.5), within its reach of 10,
        // so it would hit if they were taken for an edge.
        EXPECT_FALSE(s.physics().Raycast({0.5f, -5}, {0, 1}, 10, Layers::kAll));
        // No frame is run in this test: the new points must give the collider a shape that a ray
        // finds at once.
        poly.SetPoints({{-1, -1}, {1, -1}, {0, 1}});
        RaycastHit h = s.physics().Raycast({0, -5}, {0, 1}, 10, Layers::kAll);
        ASSERT_TRUE(h);
        EXPECT_NEAR(h.point.y, -1, 0.02f);
        // A static collider has no Rigidbody to name, so this shows that the shape was attached in
        // the right way in both cases.
        EXPECT_EQ(h.collider->AttachedRigidbody() != nullptr, onBody);
    }
}

TEST(PhysicsBody, BodyTypesVelocityGravityScaleAndConstraints) {
    Scene s;
    // The objects stand 10 apart with a radius of 0.1, so they never touch and each shows its own
    // setting alone.
    auto make = [&](const char* name, Vec3 at) -> Rigidbody& {
        GameObject& o = s.CreateObject(name);
        o.transform().SetLocalPosition(at);
        auto& rb = o.AddComponent<Rigidbody>();
        o.AddComponent<CircleCollider>().SetRadius(0.1f);
        return rb;
    };
    Rigidbody& falling = make("Falling", {0, 0, 0});
    Rigidbody& floaty = make("Floaty", {10, 0, 0});
    floaty.SetGravityScale(0.1f);
    Rigidbody& kinematic = make("Kinematic", {20, 0, 0});
    kinematic.SetBodyType(BodyType::Kinematic);
    Rigidbody& rail = make("Rail", {30, 0, 0});
    // Freezes x and leaves y free: the velocity of 5 set below must not move it sideways, while
    // gravity still pulls it down.
    rail.SetFreezePosition(true, false);
    Rigidbody& locked = make("Locked", {40, 0, 0});
    locked.SetFreezeRotation(true);
    Rigidbody& spinner = make("Spinner", {50, 0, 0});
    // Without gravity and contacts, only damping can change the spin.
    spinner.SetGravityScale(0);
    s.Frame(0);
    kinematic.SetVelocity({1, 0});
    rail.SetVelocity({5, 0});
    locked.SetAngularVelocity(90);
    spinner.SetAngularVelocity(90);
    for (int i = 0; i < 50; ++i) s.Frame(0.02f);  // one second

    EXPECT_NEAR(falling.Velocity().y, -9.81f, 0.05f);
    // Half of 9.81 is 4.905. Moving in steps, each with its already raised speed, gives about 5.0
    // instead, which the tolerance allows for.
    EXPECT_NEAR(falling.gameObject().transform().Position().y, -4.9f, 0.15f);
    EXPECT_NEAR(floaty.Velocity().y, -0.981f, 0.01f);
    EXPECT_NEAR(kinematic.gameObject().transform().Position().x, 21, 1e-3f);
    // Gravity does not act on a kinematic body; it moves only by the velocity it was given.
    EXPECT_NEAR(kinematic.gameObject().transform().Position().y, 0, 1e-6f);
    EXPECT_NEAR(rail.gameObject().transform().Position().x, 30, 1e-5f);
    EXPECT_LT(rail.gameObject().transform().Position().y, -4.f);
    EXPECT_EQ(locked.gameObject().transform().RotationZ(), 0.f);
    // Each step takes away 0.02 * 0.05 = 0.001 of the spin, so after 50 steps about 85.6 of the 90
    // degrees a second are left.
    EXPECT_NEAR(spinner.AngularVelocity(), 90 * std::pow(1 - 0.02f * 0.05f, 50), 0.5f);
    EXPECT_GT(spinner.gameObject().transform().RotationZ(), 80.f);
}

TEST(PhysicsBody, AForceActsOverOneStep) {
    Scene s;
    s.physics().SetGravity({0, 0});
    GameObject& o = s.CreateObject("O");
    auto& rb = o.AddComponent<Rigidbody>();
    // The mass is set before the collider is added and must not be worked out anew from the shape;
    // the last check of the test would show that.
    rb.SetMass(2);
    o.AddComponent<CircleCollider>();
    s.Frame(0);
    rb.AddForce({100, 0});
    s.Frame(0.02f);
    // Force over mass times the step: 100 / 2 * 0.02 = 1.
    EXPECT_NEAR(rb.Velocity().x, 100 / 2.f * 0.02f, 1e-4f);
    s.Frame(0.02f);  // gone after its step
    EXPECT_NEAR(rb.Velocity().x, 1.f, 1e-4f);
    rb.AddImpulse({0, 4});
    // An impulse changes the velocity at once, with no frame in between: 4 / 2 = 2.
    EXPECT_NEAR(rb.Velocity().y, 2.f, 1e-4f);
    EXPECT_FLOAT_EQ(rb.Mass(), 2.f);
}

}  // namespace
