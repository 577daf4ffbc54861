#pragma once
// The harness of the benchmarks that play the game: the simulator's own set-up (both random
// streams seeded, the scripted ad and game services, drawing through the null render backend,
// the mode picked through the menu), the bot driving it, and every frame's CPU time and
// allocations recorded. Include AllocationCounter.h first, in the binary's one source file.
//
// The bot plays well, so it would hardly ever die: now and then the harness takes the finger
// from it and dives (short drags straight down, one a second, until the plankton leaves the
// view or lands), and at every other death it takes the revive video when one is offered, so
// runs end, revive and restart as a player's do.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/GameManager.h"
#include "core/GameState.h"
#include "core/SaveWriter.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"
#include "services/LocalGameService.h"
#include "services/SoundBank.h"
#include "sim/AutoPlayer.h"
#include "sim/Simulator.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define NERIVO_BENCH_CALLGRIND 1
#endif

namespace bench {

// What one frame was, as the harness measured it.
struct FrameRecord {
    float ms = 0;
    int allocations = 0;  // on the main thread, during the frame
    GameState state = GameState::STARTING;
    bool steady = false;  // a frame of play after the warm-up
    // The frame's CPU time leaves out time spent waiting: how often the frame blocked (for a
    // lock another thread held, the disk, a sleep) and how long it took on the wall clock.
    int waits = 0;
    float wallMs = 0;
};

struct PlaySettings {
    const char* label = "endless";
    const char* mode = "endless";
    unsigned long long seed = 7;
    double seconds = 600;
    // Seconds of running between two dives, and how long a dive lasts at most.
    double diveEvery = 100, diveLength = 8;
    // Run before the game starts, with the data folder set (a returning player's save).
    std::function<void(const std::string& dataDir)> prepare;
    // Called after every frame (the gate run counts its gates), and once after the last.
    std::function<void(nerivo::Simulator&, const FrameRecord&)> afterFrame;
    std::function<void(nerivo::Simulator&)> atEnd;
};

struct PlayResult {
    std::vector<FrameRecord> frames;
    int runs = 0, deaths = 0, revives = 0, best = 0;
    double tunesReadyMs = 0;  // from the start of the game to the tunes made
};

inline double WallMilliseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// The game makes its tunes on a background thread while the splash shows (0.8 s of real time
// before the first is played). The simulator runs those 0.8 s in a few milliseconds, so the
// harness gives the thread the real time it would have had, and says how long it took from
// the start of the game: more than the splash would mean a player's first tune waits.
inline double WaitForTunes(double since) {
    const SoundBank& bank = SoundBank::Shared();
    for (const SoundBank::Clip& tune : {bank.menuMusic, bank.gameplayMusic, bank.bubbles})
        while (tune && !tune->Ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return WallMilliseconds() - since;
}

// A frame counts as steady from this long after the first run began, while the run is played:
// by then every kind of thing the world spawns has been met once and its pool filled.
inline constexpr double kWarmUpSeconds = 60;

// Seconds between the harness's own taps, as long as a menu takes to come in.
inline constexpr double kTapPause = 1.0;

inline double ThreadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Under callgrind (started with --collect-atstart=no) and with NERIVO_BENCH_PROFILE_OVER_MS=MS
// set, each frame is collected on its own and the profile of every frame that took over MS of
// (instrumented) CPU time is dumped, named by its number and state, so the instructions of the
// worst frames can be read apart from the rest of the run.
class FrameProfiler {
public:
    FrameProfiler() {
#ifdef NERIVO_BENCH_CALLGRIND
        const char* over = std::getenv("NERIVO_BENCH_PROFILE_OVER_MS");
        on_ = over && RUNNING_ON_VALGRIND;
        if (on_) overMs_ = std::atof(over);
#endif
    }
    void Begin() {
#ifdef NERIVO_BENCH_CALLGRIND
        if (!on_) return;
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
#endif
    }
    void End([[maybe_unused]] long frame, [[maybe_unused]] GameState state,
             [[maybe_unused]] double ms) {
#ifdef NERIVO_BENCH_CALLGRIND
        if (!on_) return;
        CALLGRIND_TOGGLE_COLLECT;
        if (ms <= overMs_) return;
        char name[64];
        std::snprintf(name, sizeof name, "frame %ld %s", frame, GameStateName(state));
        CALLGRIND_DUMP_STATS_AT(name);
#endif
    }

private:
    bool on_ = false;
    double overMs_ = 0;
};

// The calling thread's voluntary context switches so far: each is a wait.
inline long ThreadWaits() {
    rusage u;
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

inline double PeakMegabytes() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// One step of a dive: a drag that dashes straight down, pressed at `since`
// 0, released after kDiveDrag, again a second later.
inline void Dive(engine::Scene& scene, double since, double& start) {
    constexpr double kDiveDrag = 0.15, kDiveEvery = 1.0;
    const engine::Vec2 size = scene.ScreenSize();
    // The finger moves the way of the dash, or against it with the drag inverted (the default).
    const GameManager* gm = GameManager::Instance();
    const bool inverted = gm && gm->isDragInverted;
    const float x = size.x * 0.5f, from = size.y * (inverted ? 0.2f : 0.5f),
                to = size.y * (inverted ? 0.5f : 0.2f);
    engine::Input& in = scene.input();
    if (since < kDiveDrag) {
        const float k = static_cast<float>(since / kDiveDrag);
        const engine::Vec2 p{x, from + (to - from) * k};
        if (!in.GetPointer())
            in.FeedDown(p);
        else
            in.FeedMove(p);
    } else if (in.GetPointer()) {
        in.FeedMove({x, to});
        in.FeedUp({x, to});
    } else if (since >= kDiveEvery) {
        start += kDiveEvery;
    }
}

// Plays the game for settings.seconds of simulated time; false with an error.
inline bool Play(const PlaySettings& settings, PlayResult& out, std::string& error) {
    const std::string dir = engine::Paths::MakeTempDir("nerivo-bench-play-");
    if (settings.prepare) settings.prepare(dir);
    nerivo::SimOptions options;
    options.seed = settings.seed;
    options.seconds = settings.seconds;
    options.dataDir = dir;
    options.mode = settings.mode;
    options.date = engine::LocalDateTime{2026, 5, 14, 10, 0, 0};
    bool ok = false;
    {
        nerivo::Simulator sim(options);
        const double started = WallMilliseconds();
        if (sim.Init(error)) {
            ok = true;
            out.tunesReadyMs = WaitForTunes(started);
            // Saves go to the writer's thread and the embedded game service's database work
            // to its own, as in the window game (the simulator does both inside the frame, so
            // that a seed replays the same files and answers).
            if (GameManager* gm = GameManager::Instance()) {
                gm->saveWriter->SetSynchronous(false);
                if (auto* local = dynamic_cast<LocalGameService*>(gm->gameService.get()))
                    local->SetSynchronous(false);
            }
            nerivo::AutoPlayer bot(settings.seed);
            const double dt = 1.0 / options.fps;
            const long frames = static_cast<long>(settings.seconds * options.fps);
            out.frames.reserve(static_cast<size_t>(frames));
            GameState last = GameState::STARTING;
            double running = 0, diveUntil = -1, diveDrag = 0, firstRun = -1, nextTap = 0;
            bool tapHeld = false;
            engine::Vec2 tapPoint{};
            FrameProfiler profiler;
            for (long f = 0; f < frames && ok; ++f) {
                const double now = static_cast<double>(f) * dt;
                GameManager* gm = GameManager::Instance();
                engine::Scene& scene = sim.scene();
                const GameState state = gm ? gm->CurrentGameState() : GameState::STARTING;
                if (state == GameState::RUNNING) running += dt;
                if (running >= settings.diveEvery && !scene.input().GetPointer()) {
                    running = 0;
                    diveUntil = now + settings.diveLength;
                    diveDrag = now;
                }
                if (diveUntil >= 0 && (now >= diveUntil || state != GameState::RUNNING)) {
                    diveUntil = -1;  // over: the bot takes its finger back, lifted
                    if (scene.input().GetPointer())
                        scene.input().FeedUp(scene.input().PointerPosition());
                }
                if (diveUntil >= 0) Dive(scene, now - diveDrag, diveDrag);
                // The revive video is tapped as a finger would: down now, up the next frame.
                if (tapHeld) {
                    scene.input().FeedUp(tapPoint);
                    tapHeld = false;
                } else if (state == GameState::GAMEOVER && !scene.input().GetPointer() &&
                           now >= nextTap) {
                    // The completed challenges shown over a finished run are collected and
                    // closed, which the bot leaves to its player.
                    const bool revive = out.deaths % 2 == 1;
                    auto target = engine::ui::UISystem::Locate(scene, "WatchVideoButton");
                    if (!revive || !target.Reachable())
                        target = engine::ui::UISystem::Locate(scene, "ChallengesCollectButton");
                    else
                        ++out.revives;
                    if (target.Reachable()) {
                        tapPoint = target.point;
                        scene.input().FeedDown(tapPoint);
                        tapHeld = true;
                        nextTap = now + kTapPause;
                    }
                }
                if (sim.ModeChosen() && diveUntil < 0 && !tapHeld) bot.Drive(scene, now);
                const bool warm = firstRun >= 0 && now - firstRun >= kWarmUpSeconds;
                const bool traced = warm && state == GameState::RUNNING;
                TraceAllocations(traced);
                const long a0 = ThisThreadAllocations();
                profiler.Begin();
                const long w0 = ThreadWaits();
                const double wall0 = WallMilliseconds();
                const double t0 = ThreadSeconds();
                if (!sim.Step(error)) ok = false;
                const double spent = ThreadSeconds() - t0;
                const double wall = WallMilliseconds() - wall0;
                const long waits = ThreadWaits() - w0;
                const long allocated = ThisThreadAllocations() - a0;
                TraceAllocations(false);
                gm = GameManager::Instance();
                profiler.End(f, gm ? gm->CurrentGameState() : GameState::STARTING, spent * 1e3);
                const GameState after = gm ? gm->CurrentGameState() : GameState::STARTING;
                if (after == GameState::PRERUN && last != GameState::PRERUN) {
                    ++out.runs;
                    if (firstRun < 0) firstRun = now;
                }
                if (after == GameState::GAMEOVER && last != GameState::GAMEOVER) ++out.deaths;
                FrameRecord r;
                r.ms = static_cast<float>(spent * 1e3);
                r.allocations = static_cast<int>(allocated);
                r.state = after;
                r.waits = static_cast<int>(waits);
                r.wallMs = static_cast<float>(wall);
                r.steady = traced && after == GameState::RUNNING;
                if (traced && !r.steady) TraceSpanLeftOut();
                out.frames.push_back(r);
                if (gm) out.best = std::max(out.best, gm->CurrentScore);
                last = after;
                if (settings.afterFrame) settings.afterFrame(sim, r);
            }
            if (ok && settings.atEnd) settings.atEnd(sim);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return ok;
}

// The figures of a played game: prints them, with the goal lines, and sets the counters.
inline void Report(benchmark::State& state, const PlaySettings& settings, const PlayResult& r) {
    std::vector<float> all, steady;
    long steadyQuiet = 0, steadyAllocations = 0, allAllocations = 0;
    float worstAll = 0, longestWait = 0;
    size_t worstAt = 0, longestWaitAt = 0;
    long waited = 0;
    for (size_t i = 0; i < r.frames.size(); ++i) {
        const FrameRecord& f = r.frames[i];
        allAllocations += f.allocations;
        // Every frame counts, the first (every component starts) and the intro included.
        all.push_back(f.ms);
        if (f.ms > worstAll) worstAll = f.ms, worstAt = i;
        if (f.waits > 0) {
            ++waited;
            if (f.wallMs > longestWait) longestWait = f.wallMs, longestWaitAt = i;
        }
        if (!f.steady) continue;
        steady.push_back(f.ms);
        steadyAllocations += f.allocations;
        if (f.allocations == 0) ++steadyQuiet;
    }
    std::sort(all.begin(), all.end());
    std::sort(steady.begin(), steady.end());
    auto at = [](const std::vector<float>& v, double q) {
        return v.empty() ? 0.f : v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))];
    };
    const double quietPct =
        steady.empty() ? 0 : 100.0 * static_cast<double>(steadyQuiet) / steady.size();
    state.counters["median_ms"] = at(steady, 0.5);
    state.counters["p99_ms"] = at(steady, 0.99);
    state.counters["worst_steady_ms"] = steady.empty() ? 0 : steady.back();
    state.counters["worst_ms"] = worstAll;
    state.counters["peak_rss_MB"] = PeakMegabytes();
    state.counters["steady_frames"] = static_cast<double>(steady.size());
    state.counters["steady_alloc_free_pct"] = quietPct;
    state.counters["runs"] = r.runs;
    state.counters["deaths"] = r.deaths;
    std::printf(
        "%s: steady play %zu frames: median %.3f ms, p99 %.3f ms, worst %.3f ms; every frame "
        "(the first, the intro and the menus included): median %.3f ms, worst %.3f ms (frame %zu, "
        "%s); "
        "peak RSS %.1f MB; %.2f%% of steady frames allocate nothing (%ld allocations in them, "
        "%ld in all %zu frames); best score %d in %d runs, %d deaths, %d revives\n",
        settings.label, steady.size(), at(steady, 0.5), at(steady, 0.99),
        steady.empty() ? 0.f : steady.back(), at(all, 0.5), worstAll, worstAt,
        GameStateName(r.frames.empty() ? GameState::STARTING : r.frames[worstAt].state),
        PeakMegabytes(), quietPct, steadyAllocations, allAllocations, r.frames.size(), r.best,
        r.runs, r.deaths, r.revives);
    // The five worst frames, to tell what makes them.
    std::vector<size_t> order(r.frames.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const size_t shown = std::min<size_t>(5, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<long>(shown), order.end(),
                      [&](size_t a, size_t b) { return r.frames[a].ms > r.frames[b].ms; });
    std::printf("%s: the tunes were made in the background %.0f ms after the game started\n",
                settings.label, r.tunesReadyMs);
    std::printf("%s: the worst frames:", settings.label);
    for (size_t k = 0; k < shown; ++k) {
        const FrameRecord& f = r.frames[order[k]];
        std::printf(" %zu (%s, %.3f ms, %d allocations, %d waits)", order[k],
                    GameStateName(f.state), f.ms, f.allocations, f.waits);
    }
    std::printf("\n");
    // CPU time leaves a wait out: say how many frames blocked and the longest of them.
    std::printf("%s: %ld frames waited (for a lock, the disk or a sleep)", settings.label, waited);
    if (waited > 0)
        std::printf(", the longest frame %zu (%s, %.3f ms of wall time, %.3f ms of CPU)",
                    longestWaitAt, GameStateName(r.frames[longestWaitAt].state), longestWait,
                    r.frames[longestWaitAt].ms);
    std::printf("\n");
    std::printf("GOAL alloc-free %s: %.2f%% (anchor none) goal 100%% -> %s\n", settings.label,
                quietPct, steadyQuiet == static_cast<long>(steady.size()) ? "met" : "NOT met");
    // The figure is the frame's CPU time (what other processes take of the core is left out);
    // the frames that blocked are told beside it, with the longest on the wall clock.
    std::printf(
        "GOAL worst-frame %s: %.3f ms CPU, every frame (anchor median %.3f ms; %ld blocked, the "
        "longest %.3f ms wall) goal 2 ms -> %s\n",
        settings.label, worstAll, at(all, 0.5), waited, longestWait,
        worstAll <= 2.f ? "met" : "NOT met");
}

// Plays the game once per benchmark iteration and reports the last play; false (and the
// benchmark skipped with the reason) when a play could not run.
inline bool PlayAndReport(benchmark::State& state, const PlaySettings& settings) {
    PlayResult result;
    for (auto _ : state) {
        std::string error;
        if (!Play(settings, result, error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
    }
    Report(state, settings, result);
    return true;
}

}  // namespace bench
