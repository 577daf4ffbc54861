// The game on a boards server end to end: a server of our own on a free loopback port, the
// simulator's bot playing with --game-service pointing at it, and then nerivo-sim --boards
// against the same address listing the run's score under the player's name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "core/GameManager.h"
#include "engine/platform/Paths.h"
#include "sim/Simulator.h"
#include "tests/boards/ChildProcess.h"

namespace {

// Runs a command and returns what it printed on standard output.
std::string Output(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
    return out;
}

TEST(OnlineBoardsSim, AnAutoplayRunOnAServerIsListedByBoardsAgainstTheSameAddress) {
    const std::string dir = engine::Paths::MakeTempDir("nerivo-online-");
    ASSERT_FALSE(dir.empty());
    const int port = boards::test::FreePort();
    boards::test::ChildProcess server(
        {NERIVO_BOARDS_BIN, "--listen", "127.0.0.1:" + std::to_string(port), "--sqlite",
         dir + "/boards.db"},
        dir + "/server.log");
    ASSERT_TRUE(boards::test::WaitForPort(port, std::chrono::seconds(10)));
    const std::string url = "http://127.0.0.1:" + std::to_string(port);

    int score = 0;
    {
        nerivo::SimOptions o;
        o.seconds = 0;
        o.autoplay = true;
        o.seed = 3;
        o.dataDir = dir + "/player";
        o.gameService = url;
        std::filesystem::create_directories(o.dataDir);
        nerivo::Simulator sim(o);
        std::string error;
        ASSERT_TRUE(sim.Init(error)) << error;
        for (int f = 0; f < 40 * 60; ++f) ASSERT_TRUE(sim.Step(error)) << error;
        GameManager* gm = GameManager::Instance();
        ASSERT_TRUE(gm->gameService && gm->gameService->Authenticated());
        ASSERT_EQ(gm->CurrentGameState(), GameState::RUNNING);
        score = gm->CurrentScore;
        ASSERT_GT(score, 0);
        gm->GameOver();
        // The report travels on the service's own thread; frames go on meanwhile.
        for (int f = 0; f < 120; ++f) {
            ASSERT_TRUE(sim.Step(error)) << error;
            usleep(5000);
        }
        EXPECT_NE(sim.Summary().find("\"signedIn\":true"), std::string::npos);
    }
    const std::string boardsJson = Output(std::string(NERIVO_SIM) + " --boards --game-service " +
                                          url + " --data-dir " + dir + "/player");
    EXPECT_TRUE(std::regex_search(
        boardsJson, std::regex("^\\{\"highscore\":\\[\\{\"rank\":1,\"name\":\"[^\"]+\",\"value\":" +
                               std::to_string(score) + "\\}\\]")))
        << boardsJson;
    // A server that is gone: --boards says so in one line and exits with code 2.
    server = boards::test::ChildProcess();
    const int status = std::system((std::string(NERIVO_SIM) + " --boards --game-service " + url +
                                    " --data-dir " + dir + "/player >/dev/null 2>&1")
                                       .c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    std::filesystem::remove_all(dir);
}

}  // namespace
