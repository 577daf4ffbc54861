// The scene engine's cost per frame: an empty scene, a world of 200 dynamic bodies and 20
// triggers, and a world shaped like the game's, each stepped once a frame by the engine against
// the same world stepped by bare Box2D.
// Prints the engine's cost per physics step over Box2D's (the goal is at most 1.25) and the
// allocations made by the steady per-frame path (the goal is none).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include "bench/AllocationCounter.h"

namespace {

using namespace engine;

// The world: a box 20 wide, 200 balls of radius 0.3 dropped into it in rows, 20 trigger boxes
// among them. Bodies never sleep, so every step does the full work.
constexpr int kBodies = 200;
constexpr int kTriggers = 20;
constexpr float kRadius = 0.3f;
constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 100;
constexpr int kMeasuredSteps = 3000;

Vec2 BodyPosition(int i) {
    const int row = i / 20, col = i % 20;
    return {-9.5f + col + (row % 2 ? 0.25f : 0.f), 1.f + row * 0.9f};
}
Vec2 TriggerPosition(int i) {
    return {-9.f + i * 0.95f, 0.75f + (i % 4) * 2.f};
}

struct Wall {
    Vec2 at, size;
};
const Wall kWalls[] = {{{0, -0.5f}, {22, 1}}, {{-10.5f, 10}, {1, 22}}, {{10.5f, 10}, {1, 22}}};

// A trigger's handler, as game objects have: it counts what it sees.
class TriggerCounter : public Component {
public:
    NERIVO_COMPONENT(TriggerCounter)
    long events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerStay(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

// Objects are set up inactive and then activated, so each collider is built once, in the
// same order as the bare world's (the two simulations then match step for step).
void BuildEngineWorld(Scene& s) {
    s.physics().World().SetAllowSleeping(false);
    auto make = [&s](const char* name, Vec2 at) -> GameObject& {
        GameObject& o = s.CreateObject(name);
        o.SetActive(false);
        o.transform().SetLocalPosition({at.x, at.y, 0});
        return o;
    };
    for (const Wall& w : kWalls) {
        GameObject& o = make("Wall", w.at);
        o.AddComponent<BoxCollider>().SetSize(w.size);
        o.SetActive(true);
    }
    for (int i = 0; i < kBodies; ++i) {
        GameObject& o = make("Ball", BodyPosition(i));
        o.AddComponent<Rigidbody>();
        o.AddComponent<CircleCollider>().SetRadius(kRadius);
        o.SetActive(true);
    }
    for (int i = 0; i < kTriggers; ++i) {
        GameObject& o = make("Trigger", TriggerPosition(i));
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize({1.5f, 1.5f});
        box.SetTrigger(true);
        o.AddComponent<TriggerCounter>();
        o.SetActive(true);
    }
}

// A box as the engine's BoxCollider makes it (the same four points, so the same polygon).
b2PolygonShape Box(Vec2 size) {
    const float hx = size.x / 2, hy = size.y / 2;
    const b2Vec2 pts[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    b2PolygonShape shape;
    shape.Set(pts, 4);
    return shape;
}

// A ball as the engine's Rigidbody and CircleCollider make it: mass 1, the same damping.
void MakeBall(b2World& world, Vec2 at) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(at.x, at.y);
    def.angularDamping = 0.05f;
    b2CircleShape shape;
    shape.m_radius = kRadius;
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1.f;
    fd.friction = 0.4f;
    b2Body* body = world.CreateBody(&def);
    body->CreateFixture(&fd);
    b2MassData md;
    body->GetMassData(&md);
    md.I = md.I * 1.f / md.mass;
    md.mass = 1.f;
    body->SetMassData(&md);
}

// The same world made directly in Box2D, with a listener that counts begins and ends.
struct BareWorld {
    struct Listener : b2ContactListener {
        long events = 0;
        void BeginContact(b2Contact*) override { ++events; }
        void EndContact(b2Contact*) override { ++events; }
    };
    b2World world{b2Vec2(0.f, -9.81f)};
    Listener listener;

    BareWorld() {
        world.SetAllowSleeping(false);
        world.SetContactListener(&listener);
        for (const Wall& w : kWalls) {
            b2BodyDef def;
            def.position.Set(w.at.x, w.at.y);
            b2PolygonShape shape = Box(w.size);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.friction = 0.4f;
            world.CreateBody(&def)->CreateFixture(&fd);
        }
        for (int i = 0; i < kBodies; ++i) MakeBall(world, BodyPosition(i));
        for (int i = 0; i < kTriggers; ++i) {
            b2BodyDef def;
            Vec2 p = TriggerPosition(i);
            def.position.Set(p.x, p.y);
            b2PolygonShape shape = Box({1.5f, 1.5f});
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.friction = 0.4f;
            fd.isSensor = true;
            world.CreateBody(&def)->CreateFixture(&fd);
        }
    }
    void Step() { world.Step(kStep, 8, 3); }
};

// A world shaped like a run of the game: the screen's edges and the death box rising with the
// camera each step, four gate pieces that slide and turn, forty still rocks and twenty triggers
// in the level blocks, and six bodies (the plankton, falling rocks) moving among them. Few
// bodies and many static colliders; those game code moves every step ride on kinematic bodies
// that follow their objects, as the game's do (bare Box2D: kinematic bodies given the velocity
// that takes them to their next place).
namespace game_world {

constexpr int kRocks = 40;
constexpr int kTriggers = 20;
constexpr int kBodies = 6;
constexpr int kGateSquares = 4;
constexpr float kRise = 0.01f;  // the camera's climb per step
constexpr float kSlide = 3.f;   // a gate square's slide to each side

Vec2 RockAt(int i) {
    return {-4.f + static_cast<float>((i * 37) % 9), 2.f + i * 1.5f};
}
float RockAngle(int i) {
    return static_cast<float>((i * 53) % 90);
}
Vec2 TriggerAt(int i) {
    return {0.f, 3.f + i * 3.f};
}
Vec2 BodyAt(int i) {
    return {-3.f + i * 1.2f, 1.f + (i % 3)};
}

// Where each moving collider stands at a step: edges and bottom rise, gate pieces slide and
// turn.
struct Pose {
    Vec2 at;
    float angle;
};
constexpr int kMovers = 3 + kGateSquares;
Pose MoverAt(int m, int step) {
    const float rise = step * kRise;
    if (m == 0) return {{-5.4f, 8.f + rise}, 0.f};
    if (m == 1) return {{5.4f, 8.f + rise}, 0.f};
    if (m == 2) return {{0.f, -1.f + rise}, 0.f};
    const int g = m - 3;
    const float phase = std::sin(step * 0.02f + g);
    return {{(g % 2 ? 1.5f : -1.5f) + kSlide * phase, 10.f + 8.f * static_cast<float>(g / 2)},
            step * 1.5f + g * 30.f};
}
Vec2 MoverSize(int m) {
    return m < 2 ? Vec2{0.8f, 20.f} : m == 2 ? Vec2{12.f, 1.f} : Vec2{0.6f, 0.6f};
}

// The game code that moves the colliders, once per physics step.
class Movers : public Component {
public:
    NERIVO_COMPONENT(Movers)
    GameObject* objects[kMovers] = {};
    int step = 0;
    void FixedUpdate() override {
        ++step;
        for (int m = 0; m < kMovers; ++m) {
            const Pose p = MoverAt(m, step);
            objects[m]->transform().SetLocalPosition({p.at.x, p.at.y, 0});
            objects[m]->transform().SetLocalRotationZ(p.angle);
        }
    }
};

void BuildEngine(Scene& s) {
    s.physics().World().SetAllowSleeping(false);
    auto make = [&s](const char* name, Vec2 at, float angle) -> GameObject& {
        GameObject& o = s.CreateObject(name);
        o.SetActive(false);
        o.transform().SetLocalPosition({at.x, at.y, 0});
        o.transform().SetLocalRotationZ(angle);
        return o;
    };
    GameObject& root = s.CreateObject("Movers");
    auto& movers = root.AddComponent<Movers>();
    for (int m = 0; m < kMovers; ++m) {
        const Pose p = MoverAt(m, 0);
        GameObject& o = make("Mover", p.at, p.angle);
        o.AddComponent<Rigidbody>().SetFollowObject(true);
        o.AddComponent<BoxCollider>().SetSize(MoverSize(m));
        o.SetActive(true);
        movers.objects[m] = &o;
    }
    for (int i = 0; i < kRocks; ++i) {
        GameObject& o = make("Rock", RockAt(i), RockAngle(i));
        o.AddComponent<BoxCollider>().SetSize({1.2f, 0.8f});
        o.SetActive(true);
    }
    for (int i = 0; i < kTriggers; ++i) {
        GameObject& o = make("Trigger", TriggerAt(i), 0.f);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize({10.f, 0.2f});
        box.SetTrigger(true);
        o.AddComponent<TriggerCounter>();
        o.SetActive(true);
    }
    for (int i = 0; i < kBodies; ++i) {
        GameObject& o = make("Body", BodyAt(i), 0.f);
        o.AddComponent<Rigidbody>();
        o.AddComponent<CircleCollider>().SetRadius(kRadius);
        o.SetActive(true);
    }
}

struct Bare {
    b2World world{b2Vec2(0.f, -9.81f)};
    BareWorld::Listener listener;
    b2Body* movers[kMovers] = {};
    int step = 0;

    b2Body* StaticBox(Vec2 at, float angle, Vec2 size, bool sensor,
                      b2BodyType type = b2_staticBody) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(at.x, at.y);
        def.angle = angle * 3.14159265f / 180.f;
        b2PolygonShape shape = Box(size);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = 0.4f;
        fd.isSensor = sensor;
        b2Body* b = world.CreateBody(&def);
        b->CreateFixture(&fd);
        return b;
    }
    Bare() {
        world.SetAllowSleeping(false);
        world.SetContactListener(&listener);
        for (int m = 0; m < kMovers; ++m) {
            const Pose p = MoverAt(m, 0);
            movers[m] = StaticBox(p.at, p.angle, MoverSize(m), false, b2_kinematicBody);
        }
        for (int i = 0; i < kRocks; ++i) StaticBox(RockAt(i), RockAngle(i), {1.2f, 0.8f}, false);
        for (int i = 0; i < kTriggers; ++i) StaticBox(TriggerAt(i), 0.f, {10.f, 0.2f}, true);
        for (int i = 0; i < kBodies; ++i) MakeBall(world, BodyAt(i));
    }
    // The same moves as the engine's game code, then the step.
    void Step() {
        ++step;
        for (int m = 0; m < kMovers; ++m) {
            const Pose p = MoverAt(m, step);
            b2Body& b = *movers[m];
            const b2Vec2 at = b.GetPosition();
            b.SetLinearVelocity({(p.at.x - at.x) / kStep, (p.at.y - at.y) / kStep});
            b.SetAngularVelocity((p.angle * 3.14159265f / 180.f - b.GetAngle()) / kStep);
        }
        world.Step(kStep, 8, 3);
    }
};

}  // namespace game_world

void BM_EngineFrameGameWorld(benchmark::State& state) {
    Scene s;
    game_world::BuildEngine(s);
    for (int i = 0; i < kWarmUpSteps; ++i) s.Frame(kStep);
    const long before = g_allocations.load();
    for (auto _ : state) s.Frame(kStep);
    state.counters["allocs/frame"] = static_cast<double>(g_allocations.load() - before) /
                                     static_cast<double>(state.iterations());
    state.counters["contacts"] = s.physics().World().GetContactCount();
}
BENCHMARK(BM_EngineFrameGameWorld)->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);

void BM_BareBox2DStepGameWorld(benchmark::State& state) {
    game_world::Bare w;
    for (int i = 0; i < kWarmUpSteps; ++i) w.Step();
    for (auto _ : state) w.Step();
    state.counters["contacts"] = w.world.GetContactCount();
}
BENCHMARK(BM_BareBox2DStepGameWorld)->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);

void BM_EmptySceneFrame(benchmark::State& state) {
    Scene s;
    s.Frame(1.f / 60.f);
    for (auto _ : state) s.Frame(1.f / 60.f);
}
BENCHMARK(BM_EmptySceneFrame);

// One frame of 0.02 s: exactly one physics step with everything around it.
void BM_EngineFrame200Bodies20Triggers(benchmark::State& state) {
    Scene s;
    BuildEngineWorld(s);
    for (int i = 0; i < kWarmUpSteps; ++i) s.Frame(kStep);
    const long before = g_allocations.load();
    for (auto _ : state) s.Frame(kStep);
    state.counters["allocs/frame"] = static_cast<double>(g_allocations.load() - before) /
                                     static_cast<double>(state.iterations());
    state.counters["contacts"] = s.physics().World().GetContactCount();
}
BENCHMARK(BM_EngineFrame200Bodies20Triggers)
    ->Iterations(kMeasuredSteps)
    ->Unit(benchmark::kMicrosecond);

void BM_BareBox2DStep200Bodies20Triggers(benchmark::State& state) {
    BareWorld w;
    for (int i = 0; i < kWarmUpSteps; ++i) w.Step();
    for (auto _ : state) w.Step();
    state.counters["contacts"] = w.world.GetContactCount();
}
BENCHMARK(BM_BareBox2DStep200Bodies20Triggers)
    ->Iterations(kMeasuredSteps)
    ->Unit(benchmark::kMicrosecond);

// The console report, then the ratio of the two physics benchmarks.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) {
                times[r.benchmark_name()] = r.GetAdjustedCPUTime();
                if (auto it = r.counters.find("allocs/frame"); it != r.counters.end())
                    allocs = it->second.value;
            }
    }
    std::map<std::string, double> times;
    double allocs = -1;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto engine = reporter.times.find("BM_EngineFrame200Bodies20Triggers/iterations:3000");
    const auto bare = reporter.times.find("BM_BareBox2DStep200Bodies20Triggers/iterations:3000");
    if (engine != reporter.times.end() && bare != reporter.times.end() && bare->second > 0)
        std::printf("engine cost per physics step over bare Box2D: %.3f (goal <= 1.25)\n",
                    engine->second / bare->second);
    const auto gameEngine = reporter.times.find("BM_EngineFrameGameWorld/iterations:3000");
    const auto gameBare = reporter.times.find("BM_BareBox2DStepGameWorld/iterations:3000");
    if (gameEngine != reporter.times.end() && gameBare != reporter.times.end() &&
        gameBare->second > 0)
        std::printf(
            "engine cost per physics step over bare Box2D, game-shaped world: %.3f (goal "
            "<= 1.25)\n",
            gameEngine->second / gameBare->second);
    if (reporter.allocs >= 0)
        std::printf("allocations per steady frame: %.3f (goal 0)\n", reporter.allocs);
    benchmark::Shutdown();
    return 0;
}
