// Ten simulated minutes of Endless played by the bot, without rendering: the CPU time of each
// frame of play (logic and physics: Scene::Frame, from the first run on; the start-up before it
// is shown apart), its median and its worst, the peak resident memory, and the allocations the
// frames made. The goals: a median under 1 ms, no frame over 4 ms, under 40 MB.
//
// Two players: a new one (super-easy and easy blocks, difficulty 1) and a returning one (the
// full list from the second batch, the difficulty rising with the score up to 6).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "core/GameContent.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/SaveFiles.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "progression/BadgesManager.h"
#include "sim/AutoPlayer.h"

#include "bench/AllocationCounter.h"

namespace {

double ThreadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double PeakMegabytes() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void PlayEndless(benchmark::State& state, bool returning) {
    const std::string dir = engine::Paths::MakeTempDir("nerivo-bench-endless-");
    engine::Paths::SetPersistentDataPath(dir);
    if (returning) {
        GameData d;
        d.Badges = BadgesManager().CreateEmptyBadges();
        for (Badge& b : d.Badges) {
            if (b.Type == BadgeType::TIMEPLAYED) b.Current = 12;
            if (b.Type == BadgeType::GAMESPLAYED) b.Current = 6;
        }
        SaveFiles(dir).SaveGameData(d);
    }
    engine::WallClock::SetSimulatedStart({2026, 5, 14, 10, 0, 0});
    engine::Random::Seed(7);
    std::string error;
    if (!GameContent::Load(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    constexpr int kFps = 60;
    constexpr double kSeconds = 600;
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(kSeconds * kFps));
    std::vector<long> allocations;
    allocations.reserve(frames.capacity());
    int best = 0, runs = 0;
    double startup = 0;  // the worst frame before the first run (splash, title; no world yet)
    for (auto _ : state) {
        engine::Scene scene;
        scene.SetScreenSize(540, 960);
        nerivo::GameScene::Build(scene);
        nerivo::AutoPlayer bot(7);
        GameState last = GameState::STARTING;
        const double dt = 1.0 / kFps;
        for (long f = 0; f < static_cast<long>(kSeconds * kFps); ++f) {
            bot.Drive(scene, static_cast<double>(f) * dt);
            const long a0 = g_allocations.load(std::memory_order_relaxed);
            const double t0 = ThreadSeconds();
            scene.Frame(static_cast<float>(dt));
            const double spent = ThreadSeconds() - t0;
            const long allocated = g_allocations.load(std::memory_order_relaxed) - a0;
            engine::WallClock::Advance(dt);
            GameManager* gm = GameManager::Instance();
            if (runs == 0) {
                startup = std::max(startup, spent);
            } else {
                frames.push_back(spent);
                allocations.push_back(allocated);
            }
            best = std::max(best, gm->CurrentScore);
            if (gm->CurrentGameState() == GameState::PRERUN && last != GameState::PRERUN) ++runs;
            last = gm->CurrentGameState();
        }
        scene.Clear();
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    std::vector<long> allocSorted = allocations;
    std::sort(allocSorted.begin(), allocSorted.end());
    const long quiet = std::count(allocations.begin(), allocations.end(), 0L);
    state.counters["startup_worst_ms"] = startup * 1e3;
    state.counters["median_ms"] = sorted[sorted.size() / 2] * 1e3;
    state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100] * 1e3;
    state.counters["worst_ms"] = sorted.back() * 1e3;
    state.counters["peak_rss_MB"] = PeakMegabytes();
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["frames_without_alloc_pct"] =
        100.0 * static_cast<double>(quiet) / static_cast<double>(frames.size());
    state.counters["best_score"] = best;
    state.counters["runs"] = runs;
    std::printf(
        "%s player: median %.3f ms, p99 %.3f ms, worst %.3f ms per frame of play (start-up before "
        "the first run: worst %.3f ms); peak RSS %.1f MB; %.1f%% of frames allocate nothing; best "
        "score %d in %d runs\n",
        returning ? "returning" : "new", sorted[sorted.size() / 2] * 1e3,
        sorted[sorted.size() * 99 / 100] * 1e3, sorted.back() * 1e3, startup * 1e3, PeakMegabytes(),
        100.0 * static_cast<double>(quiet) / static_cast<double>(frames.size()), best, runs);
    engine::WallClock::UseSystemClock();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void NewPlayer(benchmark::State& state) {
    PlayEndless(state, false);
}
void ReturningPlayer(benchmark::State& state) {
    PlayEndless(state, true);
}

BENCHMARK(NewPlayer)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(ReturningPlayer)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
