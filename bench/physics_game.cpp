// The engine's physics step in the game's own world: the simulator's bot plays seed 3 (Endless,
// then the Gate run) and every PhysicsWorld::Step is timed by its parts, against the
// b2World::Step inside it. The goal: the whole step costs at most 1.25 times Box2D's own step.
//
// Parts: push (bodies and moved static colliders brought up to their objects before the step),
// Box2D, pull (the bodies' new places written back), events (begins and ends delivered), stay
// (stays delivered). The time inside the game's own contact callbacks is shown apart, and the
// cost of the timing's clock reads is taken out of the parts. Two ratios: to b2World::Step alone,
// and to all of Box2D's own work (its step and the b2Body::SetTransform of every static collider
// and body that game code moved, which a game written on bare Box2D makes as well).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "sim/Simulator.h"

namespace {

constexpr unsigned long long kSeed = 3;
constexpr double kSeconds = 300;
constexpr double kGoal = 1.25;
constexpr double kMicro = 1e6;

// What one clock read costs, taken out of the figures for the reads the timing itself makes.
// The least of several rounds, so a round the machine took away counts for nothing.
double ClockReadSeconds() {
    using SteadyClock = std::chrono::steady_clock;
    constexpr int kRounds = 20, kReads = 10000;
    double best = 1;
    for (int round = 0; round < kRounds; ++round) {
        const SteadyClock::time_point start = SteadyClock::now();
        SteadyClock::time_point last = start;
        for (int i = 0; i < kReads; ++i) last = SteadyClock::now();
        best = std::min(best, std::chrono::duration<double>(last - start).count() / kReads);
    }
    return best;
}

struct Figures {
    engine::PhysicsWorld::StepTimes times;
    // The timing's own cost out: each part holds about one read, push two more for each move.
    void TakeOutClockReads(double read) {
        auto out = [](double& figure, double cost) { figure = std::max(figure - cost, 0.0); };
        const double steps = static_cast<double>(times.steps);
        out(times.push, read * (steps + 2.0 * static_cast<double>(times.moved)));
        out(times.moves, read * static_cast<double>(times.moved));
        out(times.box2d, read * steps);
        out(times.pull, read * steps);
        // A callback's second read falls outside the callback, in its part.
        const double stayCalls = static_cast<double>(times.stayCalls);
        out(times.events, read * (steps + static_cast<double>(times.calls) - stayCalls));
        out(times.stay, read * (steps + stayCalls));
    }
    double Ratio() const { return times.box2d > 0 ? times.Total() / times.box2d : 0; }
    // Against everything Box2D itself does for the world: its step and the moves of bodies.
    double RatioToCalls() const {
        const double own = times.box2d + times.moves;
        return own > 0 ? times.Total() / own : 0;
    }
    double PerStep(double seconds) const {
        return times.steps > 0 ? seconds / static_cast<double>(times.steps) * kMicro : 0;
    }
};
Figures g_endless, g_gateRun;

bool Play(const char* mode, Figures& out, std::string& error) {
    nerivo::SimOptions options;
    options.seed = kSeed;
    options.seconds = kSeconds;
    options.autoplay = true;
    options.mode = mode;
    nerivo::Simulator sim(options);
    if (!sim.Init(error)) return false;
    out.times = {};
    sim.scene().physics().TimeSteps(&out.times);
    const bool ok = sim.Run(error);
    sim.scene().physics().TimeSteps(nullptr);
    out.TakeOutClockReads(ClockReadSeconds());
    return ok;
}

void Report(const char* name, const Figures& f) {
    const auto& t = f.times;
    std::printf(
        "%s, seed %llu, %.0f s: %ld steps; per step push %.3f us (%.3f us of it in "
        "b2Body::SetTransform), Box2D %.3f us, pull %.3f us, events %.3f us, stay %.3f us; whole "
        "%.3f us, %.3fx b2World::Step, %.3fx Box2D's own calls; callbacks apart: %.3f us in %ld "
        "calls\n",
        name, kSeed, kSeconds, t.steps, f.PerStep(t.push), f.PerStep(t.moves), f.PerStep(t.box2d),
        f.PerStep(t.pull), f.PerStep(t.events), f.PerStep(t.stay), f.PerStep(t.Total()), f.Ratio(),
        f.RatioToCalls(), f.PerStep(t.callbacks), t.calls);
}

void PlayMode(benchmark::State& state, const char* mode, Figures& out) {
    std::string error;
    for (auto _ : state)
        if (!Play(mode, out, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    state.counters["steps"] = static_cast<double>(out.times.steps);
    state.counters["box2d_us"] = out.PerStep(out.times.box2d);
    state.counters["step_us"] = out.PerStep(out.times.Total());
    state.counters["ratio"] = out.Ratio();
}

void Endless(benchmark::State& state) {
    PlayMode(state, "endless", g_endless);
}
void GateRun(benchmark::State& state) {
    PlayMode(state, "gaterun", g_gateRun);
}
BENCHMARK(Endless)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(GateRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_endless.times.steps > 0) Report("Endless", g_endless);
    if (g_gateRun.times.steps > 0) Report("Gate run", g_gateRun);
    // The goal holds for the game as a whole: the worse of its two modes.
    auto worst = [](double (Figures::*ratio)() const) {
        const Figures* w = nullptr;
        for (const Figures* f : {&g_endless, &g_gateRun})
            if (f->times.steps > 0 && (!w || (f->*ratio)() > (w->*ratio)())) w = f;
        return w;
    };
    auto verdict = [](double ratio) { return ratio <= kGoal ? "met" : "NOT met"; };
    if (const Figures* w = worst(&Figures::Ratio))
        std::printf("GOAL physics: %.2fx (anchor b2World::Step %.2f us) goal %.2fx -> %s\n",
                    w->Ratio(), w->PerStep(w->times.box2d), kGoal, verdict(w->Ratio()));
    if (const Figures* w = worst(&Figures::RatioToCalls))
        std::printf(
            "physics against all of Box2D's own work: %.2fx (anchor b2World::Step and "
            "b2Body::SetTransform %.2f us) goal %.2fx -> %s\n",
            w->RatioToCalls(), w->PerStep(w->times.box2d + w->times.moves), kGoal,
            verdict(w->RatioToCalls()));
    return 0;
}
