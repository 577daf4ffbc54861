// The progression's cost on the paths a run takes every frame (score gains, dashes, bounces)
// and on the rarer draws. Allocations per event are counted to show the run's paths allocate
// nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "core/GameManager.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "progression/BadgesManager.h"
#include "progression/ChallengeManager.h"
#include "ui/UIManager.h"

#include "bench/AllocationCounter.h"

namespace {

using CT = ChallengeType;

// The managers of the game scene, with three challenges that the events advance but never
// complete (a completion saves the file, which is not a per-frame cost).
struct Managers {
    Managers() {
        dir = engine::Paths::MakeTempDir("nerivo-bench-progression-");
        engine::Paths::SetPersistentDataPath(dir);
        engine::GameObject& o = scene.CreateObject("Managers");
        gm = &o.AddComponent<GameManager>();
        o.AddComponent<UIManager>();
        cm = &o.AddComponent<ChallengeManager>();
        bm = &o.AddComponent<BadgesManager>();
        gm->Badges = bm->CreateEmptyBadges();
        for (Badge& b : gm->Badges) b.Target = 2'000'000'000;
        cm->FillTemplates();
        cm->challengeBatch = cm->challengeTemplates;
        cm->activeChallenges = {{CT::SCORE_TOTAL, "", 0, 2'000'000'000, false, false},
                                {CT::BOUNCE_TOTAL, "", 0, 2'000'000'000, false, false},
                                {CT::GAME_DIE_SPECIFIC, "", 0, 20, false, false}};
    }
    ~Managers() {
        scene.Clear();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    engine::Scene scene;
    GameManager* gm;
    ChallengeManager* cm;
    BadgesManager* bm;
};

// One score gain as the run reports it: eight challenge updates and the score badge.
void BM_ScoreGain(benchmark::State& state) {
    Managers m;
    const long before = g_allocations.load();
    for (auto _ : state) {
        for (CT t : {CT::SCORE_TOTAL, CT::SCORE_ONERUN, CT::SCORE_TOTAL_ENDLESS,
                     CT::SCORE_ONERUN_ENDLESS, CT::GAME_DIE_SPECIFIC, CT::GAME_DIE_SPECIFIC_ENDLESS,
                     CT::GAME_REVIVE_SPECIFIC, CT::GAME_REVIVE_SPECIFIC_ENDLESS})
            m.cm->UpdateChallengeProgress(t, 1);
        m.bm->BadgeCurrentIncrement(BadgeType::TOTALSCORE, 1);
        m.cm->activeChallenges[0].CurrentValue = 0;  // stay far from the targets
        m.cm->activeChallenges[2].CurrentValue = 0;
    }
    state.counters["allocs/event"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScoreGain);

// One dash: the dash badge and the gate combo reset.
void BM_Dash(benchmark::State& state) {
    Managers m;
    const long before = g_allocations.load();
    for (auto _ : state) {
        m.bm->BadgeCurrentIncrement(BadgeType::DASH, 1);
        m.cm->ResetGateRunComboChallenge();
    }
    state.counters["allocs/event"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Dash);

// Drawing a new challenge into a row (the challenges menu's swap).
void BM_ReplaceSingleChallenge(benchmark::State& state) {
    Managers m;
    engine::Random::Seed(1);
    for (auto _ : state) m.cm->ReplaceSingleChallenge(1);
}
BENCHMARK(BM_ReplaceSingleChallenge);

// Start-up of a new player: templates, batch, three draws (and a save when a drawn target of
// 0 is met at once).
void BM_NewPlayerStart(benchmark::State& state) {
    Managers m;
    engine::Random::Seed(1);
    for (auto _ : state) {
        m.cm->activeChallenges.clear();
        m.cm->ProcessLoadedGameData();
    }
}
BENCHMARK(BM_NewPlayerStart);

}  // namespace

BENCHMARK_MAIN();
