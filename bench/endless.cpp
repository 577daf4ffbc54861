// Ten simulated minutes of Endless played by the bot through the simulator, drawing included
// (the null render backend): the CPU time of each frame, the allocations each frame makes on
// the main thread (malloc and operator new alike), the peak resident memory. The bot lapses
// now and then, so runs end in deaths, revives and restarts.
//
// The goals: every steady frame of play allocates nothing, and no frame, the intro and the
// menus included, takes over 2 ms.
//
// Two players: a new one (super-easy and easy blocks, difficulty 1) and a returning one (the
// full list from the second batch, the difficulty rising with the score up to 6).
#include "bench/AllocationCounter.h"
// The harness after the counter, which it reads.
#include "bench/PlayHarness.h"
#include "core/GameData.h"
#include "core/SaveFiles.h"
#include "progression/BadgesManager.h"

namespace {

void PlayEndless(benchmark::State& state, bool returning) {
    bench::PlaySettings settings;
    settings.label = returning ? "endless returning player" : "endless new player";
    if (returning) {
        settings.prepare = [](const std::string& dir) {
            GameData d;
            d.Badges = BadgesManager().CreateEmptyBadges();
            for (Badge& b : d.Badges) {
                if (b.Type == BadgeType::TIMEPLAYED) b.Current = 12;
                if (b.Type == BadgeType::GAMESPLAYED) b.Current = 6;
            }
            SaveFiles(dir).SaveGameData(d);
        };
    }
    bench::PlayAndReport(state, settings);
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
