// The simulator on the game service: two autoplay runs in one data folder leave the better
// best score and the turtles badge's count on the boards that --boards prints; a failing
// service and none at all are told apart by signedIn; the options are read and checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <regex>

#include "core/GameManager.h"
#include "core/LeaderboardSettings.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Scene.h"
#include "sim/BoardsReport.h"
#include "sim/Simulator.h"

namespace {

using nerivo::SimOptions;
using nerivo::Simulator;

struct RunResult {
    int bestScore = 0;     // the best score any game over of the run reported
    int turtlesBadge = 0;  // the TOTALTURTLES badge at the last game over
};

// Plays `seconds` with the bot, then ends the run with a death; notes what game overs showed.
RunResult AutoplayRun(const std::string& dir, unsigned long long seed, double seconds) {
    SimOptions o;
    o.seconds = 0;
    o.autoplay = true;
    o.seed = seed;
    o.dataDir = dir;
    o.date = engine::LocalDateTime{2026, 12, 24, 9, 0, 0};
    Simulator sim(o);
    std::string error;
    EXPECT_TRUE(sim.Init(error)) << error;
    RunResult r;
    GameState before = GameState::STARTING;
    auto note = [&] {
        GameManager* gm = GameManager::Instance();
        if (gm->CurrentGameState() == GameState::GAMEOVER && before != GameState::GAMEOVER) {
            r.bestScore = std::max(r.bestScore, gm->CurrentScore);
            for (const Badge& b : gm->Badges)
                if (b.Type == BadgeType::TOTALTURTLES) r.turtlesBadge = b.Current;
        }
        before = gm->CurrentGameState();
    };
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
        EXPECT_TRUE(sim.Step(error)) << error;
        note();
    }
    GameManager* gm = GameManager::Instance();
    EXPECT_EQ(gm->CurrentGameState(), GameState::RUNNING);
    EXPECT_TRUE(gm->gameService && gm->gameService->Authenticated());
    gm->GameOver();
    note();
    EXPECT_TRUE(sim.Step(error)) << error;  // the reports' answers
    return r;
}

TEST(GameServiceSim, TwoAutoplayRunsInOneFolderLeaveTheBetterBestAndTheTurtlesOnTheBoards) {
    const std::string dir = engine::Paths::MakeTempDir("nerivo-boards-");
    ASSERT_FALSE(dir.empty());
    RunResult first = AutoplayRun(dir, 3, 40);
    RunResult second = AutoplayRun(dir, 4, 25);
    ASSERT_GT(first.bestScore, 0);
    ASSERT_NE(first.bestScore, second.bestScore) << "pick runs that tell the two apart";
    std::string json, error;
    ASSERT_TRUE(nerivo::BoardsReport::Write(
        dir, [] { return engine::WallClock::DaysFromCivil(2026, 12, 24); }, json, error))
        << error;
    const std::string best = std::to_string(std::max(first.bestScore, second.bestScore));
    EXPECT_TRUE(std::regex_search(
        json, std::regex("^\\{\"highscore\":\\[\\{\"rank\":1,\"name\":\"[^\"]+\",\"value\":" +
                         best + "\\}\\],")))
        << json;
    EXPECT_NE(json.find("\"turtles\":[{\"rank\":1,\"name\":"), std::string::npos) << json;
    EXPECT_NE(json.find("\"value\":" + std::to_string(second.turtlesBadge) + "}],\"gateRun\":[]"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"challengeLevel\":[]}"), std::string::npos) << json;
    std::filesystem::remove_all(dir);
}

TEST(GameServiceSim, TheSummaryTellsWhetherTheSignInSucceeded) {
    struct Case {
        const char* service;
        bool signedIn;
    };
    for (Case c : {Case{"local", true}, Case{"fail", false}, Case{"none", false}}) {
        SimOptions o;
        o.seconds = 1;
        o.gameService = c.service;
        Simulator sim(o);
        std::string error;
        ASSERT_TRUE(sim.Init(error)) << error;
        ASSERT_TRUE(sim.Run(error)) << error;
        const std::string expected = std::string("\"signedIn\":") + (c.signedIn ? "true" : "false");
        EXPECT_NE(sim.Summary().find(expected), std::string::npos) << c.service;
        EXPECT_EQ(GameManager::Instance()->gameService == nullptr,
                  c.service == std::string("none"));
    }
}

TEST(GameServiceSim, OptionsAreReadAndABadServiceIsRefused) {
    // A fixed array, not a vector: GCC 12 sees null dereferences in vector inserts at -O3.
    auto parse = [](std::initializer_list<const char*> args, SimOptions& o, std::string& error) {
        std::array<const char*, 8> argv{"nerivo-sim"};
        int argc = 1;
        for (const char* a : args) argv[static_cast<size_t>(argc++)] = a;
        return SimOptions::Parse(argc, argv.data(), o, error);
    };
    SimOptions o;
    std::string error;
    EXPECT_EQ(o.gameService, "local");
    ASSERT_TRUE(parse({"--game-service", "fail", "--boards"}, o, error)) << error;
    EXPECT_EQ(o.gameService, "fail");
    EXPECT_TRUE(o.boards);
    EXPECT_FALSE(parse({"--game-service", "google"}, o, error));
    EXPECT_EQ(error,
              "--game-service: not one of local, fail, none or an http(s)://HOST:PORT address: "
              "google");
    ASSERT_TRUE(parse({"--game-service", "http://127.0.0.1:8270"}, o, error)) << error;
    EXPECT_EQ(o.gameService, "http://127.0.0.1:8270");
    EXPECT_FALSE(parse({"--game-service", "http://host/path?x"}, o, error));
    EXPECT_FALSE(parse({"--game-service"}, o, error));
}

}  // namespace
