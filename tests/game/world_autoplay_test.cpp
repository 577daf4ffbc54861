// nerivo-sim's bot climbing the Endless world: five minutes of a new player's play reach a
// score of 30 on most seeds, and a returning player climbs through the full list too.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/SaveFiles.h"
#include "engine/platform/Paths.h"
#include "progression/BadgesManager.h"

namespace {

const std::string kSim = std::string(NERIVO_BINARY_DIR) + "/app/nerivo-sim";

// A number field of the summary line, or -1.
int Field(const std::string& out, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    size_t at = out.rfind(key);
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + key.size());
}

// Runs several simulators side by side and returns what each printed.
std::vector<std::string> RunAll(const std::vector<std::string>& args) {
    std::vector<FILE*> pipes;
    for (const std::string& a : args)
        pipes.push_back(popen((kSim + " " + a + " 2>&1").c_str(), "r"));
    std::vector<std::string> outs;
    for (FILE* p : pipes) {
        std::string out;
        char buf[512];
        while (p && std::fgets(buf, sizeof buf, p)) out += buf;
        if (p) pclose(p);
        outs.push_back(out);
    }
    return outs;
}

TEST(WorldAutoplay, FiveMinutesOfANewPlayerReachAScoreOfThirtyOnMostSeeds) {
    if (!std::filesystem::exists(kSim))
        GTEST_SKIP() << "nerivo-sim was not built next to the tests";
    const std::vector<int> seeds = {1, 2, 3, 4, 5};
    std::vector<std::string> args;
    for (int s : seeds)
        args.push_back("--autoplay --seconds 300 --summary --seed " + std::to_string(s));
    const std::vector<std::string> outs = RunAll(args);
    int reached = 0;
    for (size_t i = 0; i < seeds.size(); ++i) {
        const int score = Field(outs[i], "score");
        EXPECT_GE(score, 0) << outs[i];
        if (score >= 30) ++reached;
        std::printf("seed %d: score %d\n", seeds[i], score);
    }
    EXPECT_GE(reached, 4);
}

TEST(WorldAutoplay, AReturningPlayerClimbsThroughTheFullList) {
    if (!std::filesystem::exists(kSim))
        GTEST_SKIP() << "nerivo-sim was not built next to the tests";
    // Ten minutes and six games played: the full list from the second batch on, and the
    // difficulty rising with the score (and once more at the third block).
    const std::string dir = engine::Paths::MakeTempDir("nerivo-world-autoplay-");
    GameData d;
    d.Badges = BadgesManager().CreateEmptyBadges();
    for (Badge& b : d.Badges) {
        if (b.Type == BadgeType::TIMEPLAYED) b.Current = 12;
        if (b.Type == BadgeType::GAMESPLAYED) b.Current = 6;
    }
    ASSERT_TRUE(SaveFiles(dir).SaveGameData(d));
    const std::vector<std::string> outs =
        RunAll({"--autoplay --seconds 150 --summary --seed 4 --data-dir " + dir});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    EXPECT_GE(Field(outs[0], "totalScore"), 15) << outs[0];
}

}  // namespace
