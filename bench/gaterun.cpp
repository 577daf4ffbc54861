// Ten simulated minutes of Gate run played by the bot, without rendering: the CPU time of each
// frame of play (Scene::Frame from the first run on), its median and its worst, the peak
// resident memory, the share of frames that allocate nothing, and the allocations of the
// frames in which a gate was passed (and the next one placed from the pool of copies). The
// goals: a median under 1 ms, no frame over 4 ms, and no allocation for a gate once the first
// run has placed its first.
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
#include "engine/platform/Paths.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "services/AudioManager.h"
#include "sim/AutoPlayer.h"
#include "ui/UIManager.h"
#include "world/PortalGenerator.h"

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

void PlayGateRun(benchmark::State& state) {
    const std::string dir = engine::Paths::MakeTempDir("nerivo-bench-gaterun-");
    engine::Paths::SetPersistentDataPath(dir);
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
    std::vector<long> allocations, gateFrameAllocations;
    allocations.reserve(frames.capacity());
    gateFrameAllocations.reserve(frames.capacity());
    int best = 0, runs = 0, gates = 0;
    double startup = 0;  // the worst frame before the first run (splash, title; no world yet)
    for (auto _ : state) {
        engine::Scene scene;
        scene.SetScreenSize(540, 960);
        nerivo::GameScene::Build(scene);
        nerivo::AutoPlayer bot(7);
        GameState last = GameState::STARTING;
        const double dt = 1.0 / kFps;
        for (long f = 0; f < static_cast<long>(kSeconds * kFps); ++f) {
            GameManager* manager = GameManager::Instance();
            if (manager && manager->CurrentGameState() == GameState::MAINMENU &&
                manager->isPlayingEndless)
                manager->SetGameModeToGateRun();
            bot.Drive(scene, static_cast<double>(f) * dt);
            const int passedBefore =
                manager && manager->_portalGenerator ? manager->_portalGenerator->GatesPassed() : 0;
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
                if (gm->_portalGenerator->GatesPassed() != passedBefore)
                    gateFrameAllocations.push_back(allocated);
            }
            gates = gm->_portalGenerator->GatesPassed();
            best = std::max(best, gm->CurrentScore);
            if (gm->CurrentGameState() == GameState::PRERUN && last != GameState::PRERUN) ++runs;
            last = gm->CurrentGameState();
        }
        // What one pass costs, part by part, in the steady state the run left.
        GameManager* gm = GameManager::Instance();
        auto count = [](const char* what, const auto& fn) {
            const long a0 = g_allocations.load(std::memory_order_relaxed);
            fn();
            std::printf("  %s: %ld allocations\n", what, g_allocations.load() - a0);
        };
        std::printf("one gate pass, part by part:\n");
        count("placing the next gate", [&] { gm->_portalGenerator->GeneratePortal(); });
        count("placing the next gate again", [&] { gm->_portalGenerator->GeneratePortal(); });
        count("the score", [&] { gm->ScoreIncrement(1); });
        count("the score display", [&] { UIManager::Instance()->GameMenuIncrementScore(); });
        count("the combo text", [&] { UIManager::Instance()->ComboIncrement(2); });
        count("the camera shake", [&] { UIManager::Instance()->CameraShake(); });
        count("the plankton's colour", [&] { gm->ResetPlayerParticleColor(); });
        count("the explosion sound", [&] { AudioManager::Instance()->PlayGateExplosionAudio(); });
        count("the next frame", [&] { scene.Frame(1.f / 60); });
        scene.Clear();
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    std::vector<long> allocSorted = allocations;
    std::sort(allocSorted.begin(), allocSorted.end());
    const long quiet = std::count(allocations.begin(), allocations.end(), 0L);
    const long gateQuiet = std::count(gateFrameAllocations.begin(), gateFrameAllocations.end(), 0L);
    const long gateMost =
        gateFrameAllocations.empty()
            ? 0
            : *std::max_element(gateFrameAllocations.begin(), gateFrameAllocations.end());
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
    state.counters["gates"] = gates;
    std::printf(
        "gate run: median %.3f ms, p99 %.3f ms, worst %.3f ms per frame of play (start-up before "
        "the first run: worst %.3f ms); peak RSS %.1f MB; %.1f%% of frames allocate nothing; "
        "%d gates passed in %d runs (best score %d); of the %zu frames with a gate passed, %ld "
        "allocate nothing, the most allocations in one is %ld\n",
        sorted[sorted.size() / 2] * 1e3, sorted[sorted.size() * 99 / 100] * 1e3,
        sorted.back() * 1e3, startup * 1e3, PeakMegabytes(),
        100.0 * static_cast<double>(quiet) / static_cast<double>(frames.size()), gates, runs, best,
        gateFrameAllocations.size(), gateQuiet, gateMost);
    engine::WallClock::UseSystemClock();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

BENCHMARK(PlayGateRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
