// The game clock: scaled and real time, how many physics steps a frame runs, the catch-up
// cap, and changes of scale or step length made inside a step.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "scene_probe.h"

namespace {

using namespace engine;
using enginetest::Frames;
using enginetest::Probe;

// Counts the physics steps of each frame through FixedUpdate.
struct ClockFixture : ::testing::Test {
    Scene s;
    Probe* p = nullptr;
    int steps = 0;
    void SetUp() override {
        p = &s.CreateObject("O").AddComponent<Probe>(nullptr, "O");
        p->onFixedUpdate = [this](Probe&) { ++steps; };
        s.Frame(0);  // the Start phase
        steps = 0;
    }
    int StepsOf(float realDelta) {
        steps = 0;
        s.Frame(realDelta);
        return steps;
    }
};

TEST_F(ClockFixture, StepsPerFrame) {
    struct Case {
        float scale, step, frame;
        int steps;
    };
    const Case cases[] = {
        {1.f, 0.02f, 0.02f, 1},
        {1.f, 0.02f, 0.1f, 5},
        {1.f, 0.02f, 0.01f, 0},
        {0.1f, 0.002f, 0.02f, 1},
        {0.1f, 0.002f, 0.2f, 10},
        {2.f, 0.02f, 0.05f, 5},
        {1.f, 0.02f, 5.f, Clock::kMaxStepsPerFrame},
        {0.f, 0.02f, 1.f, 0},
        {1.f, 0.f, 1.f, 0},
        {0.f, 0.f, 1.f, 0},
        {1.f, 0.02f, 0.f, 0},
        {1.f, 0.02f, -1.f, 0},
        {-1.f, 0.02f, 1.f, 0},
        {1.f, -0.02f, 1.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.scale << " step " << c.step << " frame " << c.frame);
        Scene fresh;
        auto& probe = fresh.CreateObject("O").AddComponent<Probe>(nullptr, "O");
        int n = 0;
        probe.onFixedUpdate = [&n](Probe&) { ++n; };
        fresh.Frame(0);
        fresh.clock().timeScale = c.scale;
        fresh.clock().fixedDeltaTime = c.step;
        fresh.Frame(c.frame);
        EXPECT_EQ(n, c.steps);
    }
}

TEST_F(ClockFixture, SixtyFramesOfASecondRunFiftyStepsOfTwentyMilliseconds) {
    for (int i = 0; i < 600; ++i) s.Frame(1.f / 60.f);
    EXPECT_NEAR(steps, 500, 1);
    EXPECT_NEAR(s.clock().FixedTime(), 10.0, 0.021);
    EXPECT_NEAR(s.clock().Time(), 10.0, 1e-3);
    EXPECT_NEAR(s.clock().RealTime(), 10.0, 1e-3);
}

TEST_F(ClockFixture, ALongHitchIsCappedAndLeavesNoBacklog) {
    EXPECT_EQ(StepsOf(5.f), Clock::kMaxStepsPerFrame);
    // The rest of the hitch is dropped: the next frames run at the normal rate.
    int after = 0;
    for (int i = 0; i < 6; ++i) after += StepsOf(1.f / 60.f);
    EXPECT_LE(after, 6);
    EXPECT_GE(after, 4);
    // Game time itself still moved by the whole frame.
    EXPECT_NEAR(s.clock().Time(), 5.1, 1e-3);
}

TEST_F(ClockFixture, TimesAndDeltasUnderScale) {
    s.clock().timeScale = 0.1f;
    s.clock().fixedDeltaTime = 0.002f;
    const double t0 = s.clock().Time(), r0 = s.clock().RealTime(), f0 = s.clock().FixedTime();
    float deltaInStep = -1, deltaInUpdate = -1;
    p->onFixedUpdate = [&](Probe& self) {
        ++steps;
        deltaInStep = self.clock().DeltaTime();
        EXPECT_TRUE(self.clock().InFixedStep());
    };
    p->onUpdate = [&](Probe& self) {
        deltaInUpdate = self.clock().DeltaTime();
        EXPECT_FALSE(self.clock().InFixedStep());
        EXPECT_FLOAT_EQ(self.clock().UnscaledDeltaTime(), 0.05f);
    };
    s.Frame(0.05f);
    EXPECT_FLOAT_EQ(deltaInStep, 0.002f);
    EXPECT_FLOAT_EQ(deltaInUpdate, 0.005f);
    EXPECT_NEAR(s.clock().Time() - t0, 0.005, 1e-6);
    EXPECT_NEAR(s.clock().RealTime() - r0, 0.05, 1e-6);
    EXPECT_NEAR(s.clock().FixedTime() - f0, 0.002 * steps, 1e-6);
    EXPECT_EQ(steps, 2);  // 0.005 game seconds hold two whole 0.002 s steps
}

TEST_F(ClockFixture, ScaleZeroInsideAStepEndsTheStepsOfThisFrame) {
    p->onFixedUpdate = [this](Probe& self) {
        if (++steps == 2) self.scene().clock().timeScale = 0;
    };
    s.Frame(0.1f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(StepsOf(0.1f), 0);
}

// A step keeps the length it began with; a change made inside it applies from the next step.
TEST_F(ClockFixture, StepLengthChangedInsideAStepAppliesToTheNextStep) {
    s.physics().SetGravity({0, 0});
    GameObject& ball = s.CreateObject("Ball");
    auto& rb = ball.AddComponent<Rigidbody>();
    ball.AddComponent<CircleCollider>();
    s.Frame(0);
    rb.SetVelocity({1, 0});

    std::vector<float> deltas;
    std::vector<float> xs;
    p->onFixedUpdate = [&](Probe& self) {
        Clock& c = self.scene().clock();
        deltas.push_back(c.DeltaTime());
        xs.push_back(ball.transform().Position().x);
        if (deltas.size() == 1) {
            c.fixedDeltaTime = 0.002f;
            EXPECT_FLOAT_EQ(c.DeltaTime(), 0.02f);  // still this step's length
        }
    };
    const double f0 = s.clock().FixedTime();
    s.Frame(0.024f);  // one 0.02 s step, then two of 0.002 s
    ASSERT_EQ(deltas.size(), 3u);
    EXPECT_FLOAT_EQ(deltas[0], 0.02f);
    EXPECT_FLOAT_EQ(deltas[1], 0.002f);
    EXPECT_FLOAT_EQ(deltas[2], 0.002f);
    // The first step moved the body by its full 0.02 s, and fixed time counted it.
    EXPECT_NEAR(xs[1] - xs[0], 0.02f, 1e-5f);
    EXPECT_NEAR(xs[2] - xs[1], 0.002f, 1e-5f);
    EXPECT_NEAR(s.clock().FixedTime() - f0, 0.024, 1e-6);
}

TEST_F(ClockFixture, StepZeroSetFromACollisionCallbackStopsPhysicsCleanly) {
    // A body that hits a wall pauses the game from its contact callback (scale 0, step 0).
    s.physics().SetGravity({0, 0});
    GameObject& wall = s.CreateObject("Wall");
    wall.transform().SetLocalPosition({2, 0, 0});
    wall.AddComponent<BoxCollider>();
    GameObject& ball = s.CreateObject("Ball");
    auto& rb = ball.AddComponent<Rigidbody>();
    ball.AddComponent<CircleCollider>();
    auto& probe = ball.AddComponent<Probe>(nullptr, "Ball");
    probe.onCollisionEnter = [](Probe& self, const Collision&) {
        self.scene().clock().timeScale = 0;
        self.scene().clock().fixedDeltaTime = 0;
    };
    s.Frame(0);
    rb.SetVelocity({10, 0});
    for (int i = 0; i < 30; ++i) s.Frame(1.f / 60.f);
    const float x = ball.transform().Position().x;
    const double fixed = s.clock().FixedTime();
    EXPECT_EQ(StepsOf(1.f), 0);
    EXPECT_EQ(ball.transform().Position().x, x);
    EXPECT_EQ(s.clock().FixedTime(), fixed);
    EXPECT_NEAR(x, 1.f, 0.25f);  // stopped at the wall
}

}  // namespace
