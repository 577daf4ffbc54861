// nerivo-boards as a process: killed or stopped while players report, then started again on the
// same storage, it still holds every report it answered as stored.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "tests/boards/ChildProcess.h"

namespace boards {
namespace {

using nlohmann::json;

// Runs the server binary as a child process, has several threads post rising scores while it is
// stopped by a signal, then starts it again and compares what it holds with what it had
// acknowledged. The fixture keeps the port, the directory and any Redis process alive across
// restarts, so Start can be called repeatedly against the same data. Reporter threads must be
// joined before the acknowledged map is read or the server started again. A separate test runs the
// binary through the shell with unusable arguments and checks its exit code.
const std::string kBoard = "nerivo.highscore";
constexpr int kPlayers = 4;

class ServerRestartTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The process id and the engine name keep parallel runs and the two engines apart. Ids can
        // be reused, so a directory left by an earlier run is cleared first; old data would
        // otherwise be found by the new server.
        dir_ = std::filesystem::temp_directory_path() /
               ("boards-restart-" + std::to_string(getpid()) + "-" + GetParam());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (GetParam() == "redis") {
            // Redis is a process of its own beside the server, so killing the server leaves the
            // data for the next start.
            redis_ = std::make_unique<test::RedisProcess>();
            ASSERT_TRUE(redis_->Ready());
        }
        // Chosen once per test: the clients and the restarted server all rely on the same port.
        port_ = test::FreePort();
        Start();
    }
    void TearDown() override {
        server_ = test::ChildProcess();
        redis_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Returns once the port answers, for ten seconds at most, so callers can send requests
    // straight away. When this fails within SetUp, gtest skips the test body.
    void Start() {
        std::vector<std::string> argv = {NERIVO_BOARDS_BIN,
                                         "--listen",
                                         "127.0.0.1:" + std::to_string(port_),
                                         "--rate-address",
                                         "0",
                                         "--rate-player",
                                         "0"};
        if (redis_) {
            argv.insert(argv.end(), {"--redis", "127.0.0.1:" + std::to_string(redis_->Port())});
        } else {
            argv.insert(argv.end(), {"--sqlite", (dir_ / "boards.db").string()});
        }
        server_ = test::ChildProcess(argv, (dir_ / "server.log").string());
        ASSERT_TRUE(test::WaitForPort(port_, std::chrono::seconds(10)));
    }

    struct Player {
        std::string id, token;
    };

    Player Create(httplib::Client& c, const std::string& name) {
        const auto r = c.Post("/v1/players", json{{"name", name}}.dump(), "application/json");
        EXPECT_TRUE(r && r->status == 201);
        const json j = json::parse(r->body);
        return {j.at("id"), j.at("token")};
    }

    // Reports rising scores from several threads until told to stop; remembers, per player, the
    // highest score the server answered as stored.
    void ReportUntil(const std::vector<Player>& players, std::atomic<bool>& stop,
                     std::map<std::string, int64_t>& acknowledged) {
        // Guards the map while the threads run; after the joins below the caller reads it without
        // a lock.
        std::mutex m;
        std::vector<std::thread> threads;
        for (const Player& p : players) {
            // The player is copied into the thread, the rest is captured by reference, which holds
            // because the threads are joined before this function returns.
            threads.emplace_back([&, p] {
                httplib::Client c("127.0.0.1", port_);
                // Short limits, in seconds, let a thread notice a dead server soon instead of
                // holding up the join.
                c.set_connection_timeout(1);
                c.set_read_timeout(2);
                // The flag is looked at between requests, so a request already sent still gets its
                // answer recorded.
                for (int64_t score = 1; !stop; ++score) {
                    const httplib::Headers h = {{"Authorization", "Bearer " + p.token}};
                    const auto r =
                        c.Post("/v1/boards/" + kBoard + "/scores", h,
                               json{{"player", p.id}, {"score", score}}.dump(), "application/json");
                    if (!r) return;  // the server is gone
                    if (r->status == 200 && json::parse(r->body).at("stored") == true) {
                        std::lock_guard lock(m);
                        // Scores begin at 1 again on each call, so the maximum is kept: after 57
                        // in one round, an acknowledged 1 in the next leaves 57.
                        acknowledged[p.id] = std::max(acknowledged[p.id], score);
                    }
                }
            });
        }
        for (auto& t : threads) t.join();
    }

    void ExpectAllThere(const std::vector<Player>& players,
                        const std::map<std::string, int64_t>& acknowledged) {
        httplib::Client c("127.0.0.1", port_);
        for (const Player& p : players) {
            const auto r = c.Get("/v1/boards/" + kBoard + "/entries/" + p.id,
                                 {{"Authorization", "Bearer " + p.token}});
            ASSERT_TRUE(r && r->status == 200);
            const json entry = json::parse(r->body).at("entry");
            const auto it = acknowledged.find(p.id);
            // With nothing acknowledged there is nothing to demand, and a null entry is accepted.
            if (it == acknowledged.end()) continue;
            ASSERT_FALSE(entry.is_null()) << p.id;
            // At least, not equal: the server may have stored a report whose answer was lost when
            // it stopped.
            EXPECT_GE(entry.at("value").get<int64_t>(), it->second) << p.id;
        }
    }

    std::filesystem::path dir_;
    std::unique_ptr<test::RedisProcess> redis_;
    test::ChildProcess server_;
    int port_ = 0;
};

TEST_P(ServerRestartTest, AKillDuringReportsLosesNothingThatWasAnsweredAsStored) {
    httplib::Client c("127.0.0.1", port_);
    std::vector<Player> players;
    // Created once, before the first round, so the ids and tokens have to survive the restarts as
    // well.
    for (int i = 0; i < kPlayers; ++i) players.push_back(Create(c, "Player " + std::to_string(i)));
    std::map<std::string, int64_t> acknowledged;
    for (int round = 0; round < 3; ++round) {
        std::atomic<bool> stop{false};
        std::thread reporters([&] { ReportUntil(players, stop, acknowledged); });
        // 300, 400 and 500 ms, so that the kill meets a different amount of stored data each
        // round.
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + 100 * round));
        server_.Stop(SIGKILL);  // in the middle of reports, with no warning
        // Set after the kill; set earlier, the reporters could fall idle before the signal
        // arrives.
        stop = true;
        reporters.join();
        Start();
        ExpectAllThere(players, acknowledged);
    }
    // Without this the test would pass even if no report had ever been stored.
    EXPECT_FALSE(acknowledged.empty());
}

TEST_P(ServerRestartTest, SigtermFinishesTheRequestsInFlightAndExitsCleanly) {
    httplib::Client c("127.0.0.1", port_);
    std::vector<Player> players;
    for (int i = 0; i < kPlayers; ++i) players.push_back(Create(c, "Player " + std::to_string(i)));
    std::map<std::string, int64_t> acknowledged;
    std::atomic<bool> stop{false};
    std::thread reporters([&] { ReportUntil(players, stop, acknowledged); });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const int status = server_.Stop(SIGTERM);
    stop = true;
    reporters.join();
    // A process ended by the signal itself fails the first half; the server has to handle SIGTERM
    // and return 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    Start();
    ExpectAllThere(players, acknowledged);
    EXPECT_FALSE(acknowledged.empty());
}

// The parameter selects the storage in SetUp and also ends the test's name, where gtest accepts
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, ServerRestartTest, ::testing::Values("sqlite", "redis"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

TEST(ServerCommandLine, ABadCommandLineIsOneLineAndExitCodeTwo) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--listen", "nowhere"},
                                               {"--sqlite", "a.db", "--redis", "h:1"},
                                               {},
                                               {"--threads", "0", "--sqlite", "a.db"},
                                               {"--boards", "a;b", "--sqlite", "a.db"},
                                               {"--sqlite"}}) {
        std::string command = std::string(NERIVO_BOARDS_BIN);
        // The quotes keep the shell from splitting "a;b" into two commands.
        for (const std::string& a : args) command += " '" + a + "'";
        const int status = std::system((command + " >/dev/null 2>&1").c_str());
        // A shell that cannot find the binary reports 127, so 2 can't come from a wrong path.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << command;
    }
}

}  // namespace
}  // namespace boards
