// The game's screens: painting their pictures at start-up, and a headless frame of the whole
// game scene with the main menu up and with a run's HUD, counting the allocations per frame
// (the screens' steady paths allocate nothing).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"
#include "player/PlayerHandler.h"
#include "sim/Simulator.h"
#include "ui/UIPictures.h"

#include "bench/AllocationCounter.h"

namespace {

// Every picture of the game, the screens' included, painted into the atlas.
void BM_PaintPicturesWithTheScreens(benchmark::State& state) {
    engine::PictureLibrary::DefineBuiltins();
    UIPictures::Define();
    for (auto _ : state) {
        engine::SpriteAtlas::Main().Reset();
        benchmark::DoNotOptimize(engine::SpriteAtlas::Main().Build(true));
    }
    state.counters["pictures"] = static_cast<double>(engine::PictureLibrary::All().size());
    engine::SpriteAtlas::Main().Reset();
}
BENCHMARK(BM_PaintPicturesWithTheScreens)->Unit(benchmark::kMillisecond);

// The game started headless and brought to the main menu (0) or into a run (1).
std::unique_ptr<nerivo::Simulator> Game(bool running) {
    nerivo::SimOptions o;
    o.seconds = 0;
    auto sim = std::make_unique<nerivo::Simulator>(o);
    std::string error;
    if (!sim->Init(error)) return nullptr;
    auto state = [] { return GameManager::Instance()->CurrentGameState(); };
    for (int i = 0; i < 900 && state() != GameState::MAINMENU; ++i) sim->Step(error);
    if (running) {
        const auto start = engine::ui::UISystem::Locate(sim->scene(), "StartButton");
        engine::Input& in = sim->scene().input();
        in.FeedDown(start.point);
        sim->Step(error);
        in.FeedUp(start.point);
        for (int i = 0; i < 120 && state() != GameState::PRERUN; ++i) sim->Step(error);
        in.FeedDown({270, 380});
        sim->Step(error);
        in.FeedUp({270, 380});
        sim->Step(error);
    }
    for (int i = 0; i < 60; ++i) sim->Step(error);  // past the screens' fades
    return sim;
}

void BM_GameFrameWithScreens(benchmark::State& state) {
    auto sim = Game(state.range(0) == 1);
    if (!sim) {
        state.SkipWithError("the game did not start");
        return;
    }
    std::string error;
    long frames = 0, allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        sim->Step(error);
        allocations += g_allocations.load() - before;
        ++frames;
        // Keep a run going: the plankton stays where it is, inside the view.
        if (state.range(0) == 1)
            GameManager::Instance()->_player->transform().SetPosition({0, 0, 0});
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_GameFrameWithScreens)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
