// Kinematic bodies that follow their objects: game code moves the object and Box2D carries the
// body there inside the step (by velocity), a long jump is a teleport, the object keeps what game
// code gave it, and what the body sweeps through meets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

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

constexpr float kStep = 0.02f;

// A follower carrying a 2x2 box on layer 8, at the origin, without gravity.
struct FollowFixture : ::testing::Test {
    Journal j;
    Scene s;
    GameObject* mover = nullptr;
    Rigidbody* body = nullptr;

    void SetUp() override {
        s.physics().SetGravity({0, 0});
        mover = &s.CreateObject("Mover");
        mover->SetLayer(8);
        body = &mover->AddComponent<Rigidbody>();
        body->SetFollowObject(true);
        mover->AddComponent<BoxCollider>().SetSize({2, 2});
        s.Frame(0);
    }
    // Where a ray from far below along x hits the box's bottom (nothing: NaN).
    float BottomAt(float x) {
        RaycastHit h = s.physics().Raycast({x, -50}, {0, 1}, 100, Layers::Bit(8));
        return h ? h.point.y : std::nanf("");
    }
};

TEST_F(FollowFixture, BodyGetsWhereItsObjectIsEachStepAndStopsWithIt) {
    EXPECT_EQ(body->BodyKind(), BodyType::Kinematic);
    Transform& t = mover->transform();
    // Up by 0.3 a step and turning by 7 degrees, through the half turn where the object's angle
    // wraps round: the body takes the short way every time.
    t.SetLocalRotationZ(150);
    s.Frame(kStep);
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        const Vec3 was = t.LocalPosition();
        t.SetLocalPosition({0, was.y + 0.3f, 0});
        t.SetLocalRotationZ(150 + 7.f * static_cast<float>(i));
        const Vec3 set = t.LocalPosition();
        const float angle = t.RotationZ();
        s.Frame(kStep);
        // The object keeps what game code set; the body is where it says.
        EXPECT_EQ(t.LocalPosition().y, set.y);
        EXPECT_EQ(t.RotationZ(), angle);
        EXPECT_NEAR(body->Position().y, set.y, 1e-4f);
        EXPECT_NEAR(body->AngularVelocity(), 7.f / kStep, 0.5f);
    }
    // Its shape stands as the object does: points near each corner, turned with the object,
    // are inside.
    const float a = t.RotationZ() * std::numbers::pi_v<float> / 180.f;
    const float y = t.Position().y;
    auto& box = *mover->GetComponent<BoxCollider>();
    for (Vec2 c : {Vec2{-0.9f, -0.9f}, Vec2{0.9f, -0.9f}, Vec2{0.9f, 0.9f}, Vec2{-0.9f, 0.9f}})
        EXPECT_TRUE(box.OverlapPoint(
            {c.x * std::cos(a) - c.y * std::sin(a), y + c.x * std::sin(a) + c.y * std::cos(a)}));

    // Left alone, it stays.
    s.Frame(kStep);
    s.Frame(kStep);
    EXPECT_EQ(body->Velocity().x, 0.f);
    EXPECT_EQ(body->Velocity().y, 0.f);
    EXPECT_EQ(body->AngularVelocity(), 0.f);
    EXPECT_NEAR(body->Position().y, y, 1e-4f);
}

TEST_F(FollowFixture, ALongJumpIsATeleportThatHitsNothingOnTheWay) {
    // A ball halfway between where the box is and where it jumps to.
    GameObject& ball = s.CreateObject("Ball");
    ball.transform().SetLocalPosition({0, 10, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<CircleCollider>().SetRadius(0.5f);
    ball.AddComponent<Probe>(&j, "Ball");
    s.Frame(0);
    mover->transform().SetLocalPosition({0, 20, 0});
    s.Frame(kStep);
    EXPECT_FLOAT_EQ(body->Position().y, 20.f);
    EXPECT_NEAR(BottomAt(0), 19.f, 0.02f);
    EXPECT_EQ(body->Velocity().y, 0.f);
    EXPECT_NEAR(ball.transform().Position().y, 10.f, 1e-5f);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Ball:CollisionEnter(Mover)"), 0);
}

TEST_F(FollowFixture, ACopyAndAReusedCopyFollowToo) {
    GameObject& source = s.CreateTemplate("Gate");
    source.AddComponent<Rigidbody>().SetFollowObject(true);
    source.AddComponent<BoxCollider>();
    GameObject& copy = s.Spawn(source);
    s.Frame(0);
    Rigidbody* rb = copy.GetComponent<Rigidbody>();
    ASSERT_TRUE(rb);
    EXPECT_TRUE(rb->FollowsObject());
    EXPECT_EQ(rb->BodyKind(), BodyType::Kinematic);
    // A removed copy brought back by assignment from its template follows as well.
    GameObject& spare = s.CreateObject("Spare");
    spare.SetActive(false);
    auto& reused = spare.AddComponent<Rigidbody>();
    ASSERT_TRUE(reused.AssignFrom(*source.GetComponent<Rigidbody>()));
    EXPECT_TRUE(reused.FollowsObject());
    EXPECT_EQ(reused.BodyKind(), BodyType::Kinematic);
}

// A fast bullet against a wall that moves towards it: the wall sweeps its way inside the step,
// so the ball bounces back off it instead of slipping through between two places of the wall.
TEST(PhysicsFollow, AMovingWallHoldsAFastBullet) {
    for (float speed : {20.f, 60.f, 150.f}) {
        SCOPED_TRACE(speed);
        Journal j;
        Scene s;
        s.physics().SetGravity({0, 0});
        GameObject& wall = s.CreateObject("Wall");
        wall.transform().SetLocalPosition({5, 0, 0});
        wall.AddComponent<Rigidbody>().SetFollowObject(true);
        wall.AddComponent<EdgeCollider>().SetPoints({{0, -9}, {0, 9}});
        GameObject& ball = s.CreateObject("Ball");
        auto& rb = ball.AddComponent<Rigidbody>();
        rb.SetBullet(true);
        ball.AddComponent<CircleCollider>().SetRadius(0.3f);
        ball.AddComponent<Probe>(&j, "Ball");
        s.Frame(0);
        rb.SetVelocity({speed, 0});
        for (int i = 0; i < 30; ++i) {
            wall.transform().Translate({-0.5f, 0, 0});
            s.Frame(kStep);
            EXPECT_LT(ball.transform().Position().x, wall.transform().Position().x);
        }
        EXPECT_EQ(std::count(j.begin(), j.end(), "Ball:CollisionEnter(Wall)"), 1);
    }
}

// A trigger carried over a resting ball begins and ends its overlap as a moving ball's would:
// the step after the poses of the last step overlap, and the step after they part.
TEST(PhysicsFollow, ACarriedTriggerBeginsAndEndsAsTheOverlapDoes) {
    Journal j;
    Scene s;
    s.physics().SetGravity({0, 0});
    GameObject& zone = s.CreateObject("Zone");
    zone.transform().SetLocalPosition({-3, 0, 0});
    zone.AddComponent<Rigidbody>().SetFollowObject(true);
    zone.AddComponent<BoxCollider>().SetTrigger(true);  // 1x1
    zone.AddComponent<Probe>(&j, "Zone");
    GameObject& ball = s.CreateObject("Ball");
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<CircleCollider>().SetRadius(0.25f);
    ball.AddComponent<Probe>(&j, "Ball");
    s.Frame(0);
    int entered = -1, exited = -1, firstOverlap = -1, firstApart = -1;
    for (int i = 0; i < 60; ++i) {
        const float before = zone.transform().Position().x;
        // Overlap of the 1x1 box and the ball at the origin: |x| < 0.75.
        if (firstOverlap < 0 && std::fabs(before) < 0.75f) firstOverlap = i;
        if (firstOverlap >= 0 && firstApart < 0 && std::fabs(before) >= 0.75f) firstApart = i;
        zone.transform().Translate({0.1f, 0, 0});
        j.clear();
        s.Frame(kStep);
        for (const std::string& e : Of(j, "Zone")) {
            if (e == "TriggerEnter(Ball)") entered = i;
            if (e == "TriggerExit(Ball)") exited = i;
        }
    }
    ASSERT_GE(firstOverlap, 0);
    ASSERT_GE(firstApart, 0);
    EXPECT_EQ(entered, firstOverlap);
    EXPECT_EQ(exited, firstApart);
}

}  // namespace
