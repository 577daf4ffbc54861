/*
 * Steps particle systems through scene frames with a fixed time step and checks counts, positions,
 * colours and state flags. Each test builds a Fixture, sets the system's fields, then calls Run to
 * advance time or Emit to add particles at once. Many tests set the emission rate to 0 so that
 * just the particles they ask for exist. Two tests depend on shared random state and seed it
 * themselves: Random for gameplay and LooksRandom for particles.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LooksRandom.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// A scene with no renderer at all: particles simulate headless.
struct Fixture {
    Scene scene;
    ParticleSystem& Add(const char* name = "ps", GameObject* parent = nullptr) {
        GameObject& o = scene.CreateObject(name, parent);
        return o.AddComponent<ParticleSystem>();
    }
    // The 1e-6 absorbs rounding in the summed t, which could otherwise add a frame: 0.1 s at 0.02
    // runs five.
    void Run(float seconds, float dt = 0.02f) {
        for (float t = 0; t < seconds - 1e-6f; t += dt) scene.Frame(dt);
    }
};

TEST(RenderParticles, RateEmitsThatManyPerSecond) {
    Fixture f;
    ParticleSystem& ps = f.Add();
    ps.rateOverTime = 50;
    // Far longer than the run, so no particle dies and the live count equals the number emitted.
    ps.startLifetime = 100;
    f.Run(1.f);
    EXPECT_NEAR(ps.ParticleCount(), 50, 1);
}

TEST(RenderParticles, BurstsFireTheirCyclesAndRestartWithTheLoop) {
    Fixture f;
    ParticleSystem& ps = f.Add();
    ps.rateOverTime = 0;
    ps.startLifetime = 100;
    ps.duration = 1.f;
    ps.bursts = {{0.1f, 5, 3, 0.2f}};  // at 0.1, 0.3, 0.5
    f.Run(0.4f);
    // Bursts at 0.1 and 0.3 have fired, 2 * 5 = 10. The third brings 15 by the end of the cycle,
    // and the new cycle's burst at 1.1 brings 20.
    EXPECT_EQ(ps.ParticleCount(), 10);
    f.Run(0.6f);
    EXPECT_EQ(ps.ParticleCount(), 15);
    f.Run(0.2f);  // next cycle's first burst
    EXPECT_EQ(ps.ParticleCount(), 20);
}

TEST(RenderParticles, NonLoopingSystemStopsEmittingAfterItsDurationAndDiesOut) {
    Fixture f;
    ParticleSystem& ps = f.Add();
    ps.looping = false;
    ps.duration = 0.5f;
    ps.rateOverTime = 20;
    ps.startLifetime = 0.3f;
    f.Run(0.5f);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsAlive());
    // The last particles are born by 0.5 and live 0.3, so all are gone before 0.9.
    f.Run(0.4f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_FALSE(ps.IsPlaying());
}

TEST(RenderParticles, StopEmittingLetsParticlesFinishAndClearRemovesThem) {
    Fixture f;
    ParticleSystem& ps = f.Add();
    ps.rateOverTime = 100;
    ps.startLifetime = 0.5f;
    f.Run(0.3f);
    int before = ps.ParticleCount();
    ASSERT_GT(before, 0);
    ps.StopEmitting();
    f.Run(0.1f);
    EXPECT_LE(ps.ParticleCount(), before);
    EXPECT_GT(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsAlive());
    // By now 0.6 s have passed since emission stopped, more than the 0.5 s lifetime, so even the
    // youngest particle has died.
    f.Run(0.5f);
    EXPECT_FALSE(ps.IsAlive());
    ps.Play();
    f.Run(0.2f);
    EXPECT_GT(ps.ParticleCount(), 0);
    ps.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsStopped());
}

TEST(RenderParticles, MaxParticlesCapsTheCount) {
    Fixture f;
    ParticleSystem& ps = f.Add();
    ps.maxParticles = 7;
    ps.startLifetime = 10;
    // Emit takes effect without a frame, and the cap applies to it too: 50 are asked for, 7 are
    // kept.
    ps.Emit(50);
    EXPECT_EQ(ps.ParticleCount(), 7);
}

TEST(RenderParticles, EmittingDoesNotMoveTheGameplayStream) {
    // Particles are looks: a system that emits more or less must leave the game's draws alone.
    Random::Seed(5);
    // Takes the first value of the seeded stream, then seeds again, so the draw after the run must
    // give the same value if the particles took none.
    const uint64_t expected = Random::Stream().Next();
    Random::Seed(5);
    Fixture f;
    ParticleSystem& ps = f.Add();
    ps.rateOverTime = 200;
    ps.startSpeed = {1, 4};
    ps.startLifetime = {0.5f, 2};
    ps.startColor.mode = ParticleColor::Mode::RandomFromGradient;
    ps.startColor.gradient = Gradient::Between(Color(1, 0, 0), Color(0, 0, 1));
    f.Run(1.f);
    // Makes sure many particles were emitted with random speed, lifetime and colour; with none,
    // the check below would prove nothing.
    ASSERT_GT(ps.ParticleCount(), 100);
    EXPECT_EQ(Random::Next(), expected);
}

TEST(RenderParticles, RunsRepeatForASeed) {
    auto run = [] {
        // Seeded before the system exists, so both runs start from the same state and can be
        // compared for exact equality.
        LooksRandom::Seed(42);
        Fixture f;
        ParticleSystem& ps = f.Add();
        ps.startSpeed = {1, 4};
        ps.startLifetime = {1, 2};
        ps.shape.kind = ParticleShape::Kind::Circle;
        ps.startColor.mode = ParticleColor::Mode::RandomFromGradient;
        ps.startColor.gradient = Gradient::Between(Color(1, 0, 0), Color(0, 0, 1));
        f.Run(1.f);
        std::vector<float> out;
        for (const Particle& p : ps.Particles()) {
            out.push_back(p.position.x);
            out.push_back(p.position.y);
            out.push_back(p.startColor.r);
        }
        return out;
    };
    std::vector<float> a = run(), b = run();
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(RenderParticles, WorldSpaceParticlesStayWhereTheyWereBornLocalOnesMoveAlong) {
    Fixture f;
    ParticleSystem& world = f.Add("world");
    ParticleSystem& local = f.Add("local");
    for (ParticleSystem* ps : {&world, &local}) {
        ps->rateOverTime = 0;
        ps->startSpeed = 0;
        ps->startLifetime = 10;
        ps->shape.kind = ParticleShape::Kind::Point;
    }
    world.simulationSpace = ParticleSystem::Space::World;
    world.Emit(1);
    local.Emit(1);
    // Both systems move only after their particle is born. The world one must stay at x 0, the
    // local one must be carried to x 5.
    world.transform().SetLocalPosition({5, 0, 0});
    local.transform().SetLocalPosition({5, 0, 0});
    f.Run(0.1f);
    EXPECT_NEAR(world.WorldPosition(world.Particles()[0]).x, 0.f, 1e-4f);
    EXPECT_NEAR(local.WorldPosition(local.Particles()[0]).x, 5.f, 1e-4f);
}

TEST(RenderParticles, GravityAndDragShapeTheFlight) {
    Fixture f;
    ParticleSystem& ps = f.Add();
    ps.rateOverTime = 0;
    ps.startSpeed = 0;
    ps.startLifetime = 10;
    ps.gravity = {0, -10};
    ps.shape.kind = ParticleShape::Kind::Point;
    ps.Emit(1);
    // After 1 s at -10 the speed is -10 and the fall is 10 / 2 = 5. The 1 ms step keeps the
    // integration error within the 0.05 tolerance.
    f.Run(1.f, 0.001f);
    EXPECT_NEAR(ps.Particles()[0].velocity.y, -10.f, 0.05f);
    EXPECT_NEAR(ps.Particles()[0].position.y, -5.f, 0.05f);
}

TEST(RenderParticles, ChildSystemsPlayStopAndKeepTheParentAlive) {
    Fixture f;
    ParticleSystem& parent = f.Add("parent");
    ParticleSystem& child = f.Add("child", &parent.gameObject());
    parent.rateOverTime = 0;
    child.rateOverTime = 10;
    child.startLifetime = 1;
    // Passing true reaches the children as well, and clearing leaves no particle that could keep
    // the parent alive.
    parent.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child.IsEmitting());
    EXPECT_FALSE(parent.IsAlive());
    parent.Play();
    EXPECT_TRUE(child.IsEmitting());
    f.Run(0.5f);
    parent.StopEmitting();
    // The parent has a rate of 0 and no particles of its own, so it counts as alive only when its
    // children are included.
    EXPECT_EQ(parent.ParticleCount(), 0);
    EXPECT_TRUE(parent.IsAlive(true));
    EXPECT_FALSE(parent.IsAlive(false));
    // Longer than the child's lifetime of 1 s, so its last particle has died.
    f.Run(1.1f);
    EXPECT_FALSE(parent.IsAlive(true));
}

TEST(RenderParticles, ColourOverLifetimeCanBeSwitchedAndReplacedAtRunTime) {
    Fixture f;
    ParticleSystem& ps = f.Add();
    ps.rateOverTime = 0;
    ps.startLifetime = 2;
    ps.startColor.color = Color(1, 1, 1, 1);
    ps.Emit(1);
    // Half of the 2 s lifetime, which is why the default fade gives an alpha near 0.5 below.
    f.Run(1.f);
    const Particle& p = ps.Particles()[0];
    EXPECT_EQ(ps.ColorOf(p), Color(1, 1, 1, 1));
    // No frame runs between these changes, so ColorOf must work from the current settings rather
    // than from a colour stored at the last step.
    ps.EnableColorOverLifetime(true);
    EXPECT_NEAR(ps.ColorOf(p).a, 0.5f, 0.02f);  // the default fades out
    ps.SetColorOverLifetime(Gradient::Solid(Color(0, 1, 0, 1)));
    EXPECT_EQ(ps.ColorOf(p), Color(0, 1, 0, 1));
    ps.EnableColorOverLifetime(false);
    EXPECT_EQ(ps.ColorOf(p), Color(1, 1, 1, 1));
}

TEST(RenderParticles, TrailsRecordTheWayBehindEachParticle) {
    Fixture f;
    ParticleSystem& ps = f.Add();
    ps.rateOverTime = 0;
    ps.startSpeed = 2;
    ps.startLifetime = 5;
    ps.shape.kind = ParticleShape::Kind::Point;
    ps.shape.angle = 0;
    ps.trails.enabled = true;
    ps.trails.minVertexDistance = 0.1f;
    ps.trails.lifetime = 0.25f;
    ps.Emit(1);
    f.Run(1.f);
    const Particle& p = ps.Particles()[0];
    // About 0.25 s of a path at 2 units per second, a point every 0.1 unit.
    EXPECT_GE(p.trailCount, 4);
    EXPECT_LE(p.trailCount, 7);
    Bounds b = ps.WorldBounds();
    // The particle flies up, so its trail hangs below it by about 0.25 * 2 = 0.5 units; the bounds
    // must reach down past 0.3 of that.
    EXPECT_LT(b.Min().y, p.position.y - 0.3f);
}

TEST(RenderParticles, StartDelayHoldsTheFirstEmission) {
    Fixture f;
    ParticleSystem& ps = f.Add();
    ps.startDelay = 0.5f;
    ps.rateOverTime = 100;
    f.Run(0.4f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    // The total is now 0.7 s, 0.2 s past the delay, enough for emission at 100 per second to show.
    f.Run(0.3f);
    EXPECT_GT(ps.ParticleCount(), 0);
}

}  // namespace
