// Rewarded videos and reminders: a headless frame of the game while a house video plays
// (the film's drawing allocates nothing), drawing the two reminder icons, and writing them
// to the cache folder (the desktop form's start-up work).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "core/GameManager.h"
#include "engine/platform/Paths.h"
#include "services/HouseAdSdk.h"
#include "services/ReminderIcons.h"
#include "sim/Simulator.h"
#include "ui/UIManager.h"

namespace {

// The game in the main menu with a house video playing for the shop.
std::unique_ptr<nerivo::Simulator> GameWithFilm() {
    nerivo::SimOptions o;
    o.seconds = 0;
    o.houseVideos = true;
    auto sim = std::make_unique<nerivo::Simulator>(o);
    std::string error;
    if (!sim->Init(error)) return nullptr;
    for (int i = 0; i < 900 && GameManager::Instance()->CurrentGameState() != GameState::MAINMENU;
         ++i)
        sim->Step(error);
    for (int i = 0; i < 180; ++i) sim->Step(error);  // the house has a video by now
    UIManager::Instance()->PlaySkipChallengeVideoAd();
    for (int i = 0; i < 5; ++i) sim->Step(error);
    return sim;
}

void BM_GameFrameWithHouseVideo(benchmark::State& state) {
    auto sim = GameWithFilm();
    auto* house = dynamic_cast<HouseAdSdk*>(AdSdk::Current());
    if (!sim || !house || !house->Playing()) {
        state.SkipWithError("no house video plays");
        return;
    }
    std::string error;
    long frames = 0, allocations = 0;
    for (auto _ : state) {
        // A film lasts five seconds: start the next one out of the measure when it ends.
        if (!house->Playing()) {
            state.PauseTiming();
            UIManager::Instance()->PlaySkipChallengeVideoAd();
            for (int i = 0; i < 3; ++i) sim->Step(error);
            state.ResumeTiming();
            continue;
        }
        const long before = g_allocations.load();
        sim->Step(error);
        // The film's last frame raises the end events and their log lines.
        if (house->Playing()) {
            allocations += g_allocations.load() - before;
            ++frames;
        }
    }
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_GameFrameWithHouseVideo)->Unit(benchmark::kMicrosecond);

void BM_DrawReminderIcons(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReminderIcons::DrawSmall());
        benchmark::DoNotOptimize(ReminderIcons::DrawLarge());
    }
}
BENCHMARK(BM_DrawReminderIcons)->Unit(benchmark::kMillisecond);

void BM_WriteReminderIcons(benchmark::State& state) {
    const std::string dir = engine::Paths::MakeTempDir("nerivo-icons-");
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(ReminderIcons::Write(dir, error));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_WriteReminderIcons)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
