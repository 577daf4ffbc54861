// The embedded game service on a household-sized and a crowded database: signing in (open,
// WAL, check, the player's name), one report, and loading a board's first ten with the local
// player's own entry, each answer delivered as the main loop would.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/platform/Paths.h"
#include "engine/platform/WallClock.h"
#include "services/LeaderboardStore.h"
#include "services/LocalGameService.h"

namespace {

constexpr const char* kBoard = "nerivo.highscore";

int64_t Day() {
    return engine::WallClock::DaysFromCivil(2026, 12, 24);
}

// A data folder whose database holds `players` players with one score each.
std::string Folder(int players) {
    std::string dir = engine::Paths::MakeTempDir("nerivo-bench-gs-");
    LeaderboardStore store;
    std::string error;
    store.Open(dir + "/" + LocalGameService::kDatabaseFile, error);
    for (int i = 0; i < players; ++i) {
        const std::string id = "player" + std::to_string(i);
        store.PutUser({id, "Player " + std::to_string(i)}, error);
        store.Report(kBoard, id, (i * 7919) % 100000, "2026-12-24", error);
    }
    return dir;
}

void SignIn(benchmark::State& state) {
    const std::string dir = Folder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LocalGameService service(dir, Day);
        bool ok = false;
        service.Authenticate([&](bool success) { ok = success; });
        service.DeliverAnswers();
        benchmark::DoNotOptimize(ok);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(SignIn)->Arg(10)->Arg(5000)->Unit(benchmark::kMillisecond);

void ReportAndLoadTopTen(benchmark::State& state) {
    const std::string dir = Folder(static_cast<int>(state.range(0)));
    LocalGameService service(dir, Day);
    service.Authenticate({});
    service.DeliverAnswers();
    int64_t score = 0;
    for (auto _ : state) {
        service.ReportScore(++score, kBoard, {});
        auto board = service.CreateLeaderboard();
        board->id = kBoard;
        board->range = {1, 10};
        service.LoadScores(board, {});
        service.DeliverAnswers();
        benchmark::DoNotOptimize(board->scores.size());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(ReportAndLoadTopTen)->Arg(10)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
