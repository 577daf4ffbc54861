// Saves on a real disk, and whether a frame ever waits for one: the game's own save request
// (the record taken, the write handed to the save writer's thread) timed on the main thread
// beside the writer's work (write, flush to the disk, rename, flush the folder) and a load, in
// a temporary folder on the file system of the system's temporary folder (NERIVO_BENCH_DIR
// chooses another). Prints one GOAL line. Then Google Benchmark's figures of encoding and
// decoding the records without the disk, and of one whole save through the file system.
//   bench_save_load [--goal] [benchmark flags]   (--goal: the GOAL measurement alone)
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/GameManager.h"
#include "core/SaveCodec.h"
#include "core/SaveFiles.h"
#include "core/SaveWriter.h"
#include "sim/Simulator.h"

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

// A fresh folder for the benchmark's files on a real disk; empty when none can be made.
std::string MakeFolder() {
    const char* base = std::getenv("NERIVO_BENCH_DIR");
    std::string folder =
        ((base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
         "nerivo-bench-XXXXXX")
            .string();
    return mkdtemp(folder.data()) ? folder : std::string();
}

// The whole save as the game does it every minute, flush to disk included (depends on the disk).
void SaveGameDataToDisk(benchmark::State& state) {
    const std::string folder = MakeFolder();
    if (folder.empty()) {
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

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// The calling thread's CPU time and its voluntary context switches (each one a wait: for a disk,
// a lock, a sleep), which a busy machine's preemption does not add to.
struct ThreadUse {
    double cpuMicros = 0;
    long waits = 0;
};
ThreadUse ThisThreadUse() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return {static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 +
                static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec),
            u.ru_nvcsw};
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// The save goal: the main thread's cost of the game's save request against the disk's.
bool MeasureSaveGoal() {
    constexpr int kDiskSaves = 60;
    constexpr int kRequests = 300;
    const std::string folder = MakeFolder();
    if (folder.empty()) {
        std::printf("GOAL save: no temporary folder -> NOT met\n");
        return false;
    }
    // The writer's work, on this thread: what the main thread would wait for without it.
    const SaveFiles files(folder + "/disk");
    std::filesystem::create_directories(folder + "/disk");
    const GameData record = FullRecord();
    std::vector<double> disk, load;
    for (int i = 0; i < kDiskSaves; ++i) {
        const auto t0 = Clock::now();
        if (!files.SaveGameData(record)) {
            std::printf("GOAL save: the save to %s failed -> NOT met\n", folder.c_str());
            std::filesystem::remove_all(folder);
            return false;
        }
        disk.push_back(MicrosSince(t0));
        const auto t1 = Clock::now();
        const auto loaded = files.LoadGameData();
        load.push_back(MicrosSince(t1));
        if (loaded.status != SaveFiles::Status::Loaded) {
            std::printf("GOAL save: the saved record does not load back -> NOT met\n");
            std::filesystem::remove_all(folder);
            return false;
        }
    }
    // The game's own request, the writer on its thread as in the window game: every other
    // request comes while the one before is still being written (it is superseded).
    double worstRequest = 0;
    std::vector<double> requests;
    int blocked = 0;
    int superseded = 0, written = 0;
    bool readsBack = false;
    {
        nerivo::SimOptions o;
        o.seconds = 0;
        o.dataDir = folder + "/game";
        nerivo::Simulator sim(o);
        std::string error;
        GameManager* gm = sim.Init(error) ? GameManager::Instance() : nullptr;
        if (!gm) {
            std::printf("GOAL save: the game does not start: %s -> NOT met\n", error.c_str());
            std::filesystem::remove_all(folder);
            return false;
        }
        SaveWriter& writer = *gm->saveWriter;
        writer.SetSynchronous(false);
        gm->SaveGameData();  // the writer's thread starts with the first request
        writer.Flush();
        const int before = writer.Written(), supersededBefore = writer.Superseded();
        for (int i = 0; i < kRequests; ++i) {
            const ThreadUse u0 = ThisThreadUse();
            const auto t0 = Clock::now();
            gm->SaveGameData();
            requests.push_back(MicrosSince(t0));
            if (ThisThreadUse().waits != u0.waits) ++blocked;
            if (i % 2 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        writer.Flush();
        written = writer.Written() - before;
        superseded = writer.Superseded() - supersededBefore;
        worstRequest = *std::max_element(requests.begin(), requests.end());
        readsBack = SaveFiles(o.dataDir).LoadGameData().status == SaveFiles::Status::Loaded;
    }
    std::filesystem::remove_all(folder);
    const double fastestDisk = *std::min_element(disk.begin(), disk.end());
    std::printf(
        "save on disk: write (flush, rename, flush the folder) median %.0f us, fastest %.0f us, "
        "p99 %.0f us; load median %.0f us\n",
        Percentile(disk, 0.5), fastestDisk, Percentile(disk, 0.99), Percentile(load, 0.5));
    std::printf(
        "save request on the main thread: median %.1f us, p99 %.1f us, worst %.1f us (wall "
        "time, preemption included); %d of %d requests waited; %d written, %d superseded; the "
        "last record reads back: %s\n",
        Percentile(requests, 0.5), Percentile(requests, 0.99), worstRequest, blocked, kRequests,
        written, superseded, readsBack ? "yes" : "NO");
    // No frame waits for a disk: no request ever waited (a save on the main thread would wait
    // in every request), and a request costs a small part of the quickest write.
    const bool met = readsBack && blocked == 0 && Percentile(requests, 0.5) < fastestDisk / 10;
    std::printf(
        "GOAL save: %.1f us a request, %d of %d waited (anchor disk write %.0f us) goal no frame "
        "waits -> %s\n",
        Percentile(requests, 0.5), blocked, kRequests, Percentile(disk, 0.5),
        met ? "met" : "NOT met");
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    bool goalOnly = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--goal") == 0)
            goalOnly = true;
        else
            args.push_back(argv[i]);
    }
    const bool met = MeasureSaveGoal();
    std::fflush(stdout);
    if (goalOnly) return met ? 0 : 1;
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
