// Encoding and decoding the save records, without touching the disk; and, for scale, one whole
// save through the file system (write, flush, rename).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "core/SaveCodec.h"
#include "core/SaveFiles.h"

namespace {

// A full progress record: nine badges, three active challenges and a batch of 46.
GameData FullRecord() {
    GameData d;
    const BadgeType types[] = {
        BadgeType::TOTALSCORE, BadgeType::TOTALTURTLES, BadgeType::GAMESPLAYED,
        BadgeType::TIMEPLAYED, BadgeType::TOTALDAYS,    BadgeType::BOUNCE,
        BadgeType::DASH,       BadgeType::DEATH,        BadgeType::SPONSOR};
    for (const BadgeType t : types) d.Badges.push_back({t, 2, 1234, 5000, false});
    d.TotalScore = 123456;
    d.LastTimePlayed = *nrbf::DateTime::FromDate({2024, 3, 5});
    d.TotalDaysPlayed = 42;
    ChallengeData c;
    c.CurrentLevel = 12;
    c.CurrentProgress = 0.65f;
    c.ActiveChallenges = {
        {ChallengeType::BOUNCE_TOTAL, "Bounce 33 times.", 12, 33, false, false},
        {ChallengeType::TURTLES_ONERUN, "Save 8 baby turtles in one run.", 0, 8, true, false},
        {ChallengeType::FIND_CHEST, "Find the treasure chest in Endless mode.", 0, 1, false, true}};
    for (int k = 0; k < 46; ++k)
        c.CurrentBatch.push_back({static_cast<ChallengeType>(k), "", 0, 0, k % 5 == 3, false});
    d.Challenges = c;
    d.CustomizationNewsInVersion = "v1.3";
    d.ShopNewsInVersion = "v1.3";
    d.BuildVersion = "v1.3";
    return d;
}

void EncodeGameData(benchmark::State& state) {
    const GameData d = FullRecord();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto encoded = SaveCodec::EncodeGameData(d);
        bytes = encoded.Get().size();
        benchmark::DoNotOptimize(encoded);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(EncodeGameData)->Unit(benchmark::kMicrosecond);

void DecodeGameData(benchmark::State& state) {
    const auto encoded = SaveCodec::EncodeGameData(FullRecord());
    for (auto _ : state) {
        auto decoded = SaveCodec::DecodeGameData(encoded.Get());
        if (!decoded) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(DecodeGameData)->Unit(benchmark::kMicrosecond);

void EncodeDecodeGameOptions(benchmark::State& state) {
    const GameOptions o{true, true, 60};
    for (auto _ : state) {
        auto decoded = SaveCodec::DecodeGameOptions(SaveCodec::EncodeGameOptions(o).Get());
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(EncodeDecodeGameOptions)->Unit(benchmark::kMicrosecond);

// The whole save as the game does it every minute, flush to disk included (depends on the disk).
void SaveGameDataToDisk(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "nerivo-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const SaveFiles files(folder);
    const GameData d = FullRecord();
    for (auto _ : state) {
        if (!files.SaveGameData(d)) state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(SaveGameDataToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
