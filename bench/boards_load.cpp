// Load on nerivo-boards over loopback: simulated players report and read for a while against one
// server, on SQLite and on Redis, and the bench prints requests per second, the p50 and p99
// latency and how many reports answered as stored are missing from the boards afterwards.
//   bench_boards_load [--seconds 60] [--players 200] [--engine sqlite|redis|both]
// It starts its own server (and redis-server) on free loopback ports and stops them.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/boards/ChildProcess.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The names go straight into the request paths. Players pick one with a random number modulo the
// list's size, so the list must never be empty.
const std::vector<std::string> kBoards = {"nerivo.highscore", "nerivo.turtles", "nerivo.gaterun",
                                          "nerivo.challengelevel"};

// Only the player's own load thread writes acknowledged, and Run reads it after joining the
// threads, so it needs no lock.
struct Player {
    std::string id, token;
    std::map<std::string, int64_t> acknowledged;  // board -> best answered as stored
};

// Requests include the failed ones, and the latencies are in milliseconds. Lost counts pairs of
// player and board, since only the best acknowledged score of each pair is checked.
struct Figures {
    size_t requests = 0, failures = 0, lost = 0;
    double seconds = 0, p50 = 0, p99 = 0, worst = 0;
};

// Works in three phases: creates the players one after another, runs one thread per player until
// the deadline, then joins the threads and compares the boards with what the players remember.
Figures Run(int port, int players, double seconds) {
    // Sized once and never resized, so the threads' references into it stay valid. The ids don't
    // change after the creation phase, which lets any thread read another player's id without a
    // lock.
    std::vector<Player> all(static_cast<size_t>(players));
    {
        httplib::Client c("127.0.0.1", port);
        for (int i = 0; i < players; ++i) {
            const auto r =
                c.Post("/v1/players", json{{"name", "Player " + std::to_string(i)}}.dump(),
                       "application/json");
            if (!r || r->status != 201) {
                std::fprintf(stderr, "cannot create players\n");
                std::exit(1);
            }
            const json j = json::parse(r->body);
            all[static_cast<size_t>(i)].id = j.at("id");
            all[static_cast<size_t>(i)].token = j.at("token");
        }
    }
    std::mutex m;
    std::vector<double> latencies;
    std::atomic<size_t> failures{0};
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    const auto started = Clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < players; ++i) {
        // The index is captured by value because the loop goes on changing it; everything else
        // outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            Player& p = all[static_cast<size_t>(i)];
            // A fixed seed per player (1 for player 0, 7920 for player 1) gives each its own
            // sequence of choices, the same on every run.
            std::mt19937 rng(static_cast<unsigned>(i) * 7919u + 1u);
            httplib::Client c("127.0.0.1", port);
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            c.set_connection_timeout(2);
            c.set_read_timeout(5);
            const httplib::Headers auth = {{"Authorization", "Bearer " + p.token}};
            std::vector<double> mine;
            int64_t score = 0;
            // The deadline is checked before the pause, so a last request can finish after it.
            // That is why the elapsed time is measured rather than taken from the argument.
            while (Clock::now() < end) {
                // A player thinks between requests, as the game does between runs and screens.
                std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 180));
                const std::string& board = kBoards[rng() % kBoards.size()];
                // Of the 100 values, 0-49 report a score, 50-74 read a top list, 75-89 read the
                // player's own entry and 90-99 fetch two profiles.
                const unsigned op = rng() % 100;
                const auto t0 = Clock::now();
                // Stays -1 for the reading requests, which tells them from reports once the answer
                // is in.
                int64_t reported = -1;
                const auto send = [&]() -> httplib::Result {
                    if (op < 50) {
                        // One running score serves all boards and grows by 1 to 50 per report:
                        // from 120, a draw of 9 reports 130. The modulo keeps reports below a
                        // billion.
                        reported = (score += 1 + static_cast<int64_t>(rng() % 50)) % 1000000000;
                        return c.Post("/v1/boards/" + board + "/scores", auth,
                                      json{{"player", p.id}, {"score", reported}}.dump(),
                                      "application/json");
                    }
                    if (op < 75) return c.Get("/v1/boards/" + board + "/top?scope=today&count=5");
                    if (op < 90)
                        return c.Get("/v1/boards/" + board + "/entries/" + p.id + "?scope=alltime",
                                     auth);
                    return c.Post("/v1/profiles",
                                  json{{"ids", {all[rng() % all.size()].id, p.id}}}.dump(),
                                  "application/json");
                };
                const httplib::Result r = send();
                // Recorded before the answer is checked, so timeouts and refusals weigh on the
                // percentiles too.
                mine.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (!r || r->status != 200) {
                    ++failures;
                    continue;
                }
                if (reported >= 0)
                    p.acknowledged[board] = std::max(p.acknowledged[board], reported);
            }
            // Each thread merges its own list once, at its end, so waiting for the lock never
            // falls inside a measured request.
            std::lock_guard lock(m);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (auto& t : threads) t.join();
    Figures f;
    f.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    f.requests = latencies.size();
    f.failures = failures;
    std::sort(latencies.begin(), latencies.end());
    // With 200 sorted samples p50 is the one at index 100 and p99 the one at index 198. Without
    // samples the figures stay zero.
    if (!latencies.empty()) {
        f.p50 = latencies[latencies.size() / 2];
        f.p99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
        f.worst = latencies.back();
    }
    // Every report answered as stored must be on its board (at least that high).
    httplib::Client c("127.0.0.1", port);
    for (const Player& p : all) {
        for (const auto& [board, best] : p.acknowledged) {
            const auto r = c.Get("/v1/boards/" + board + "/entries/" + p.id + "?scope=alltime",
                                 {{"Authorization", "Bearer " + p.token}});
            // A failed request or a status other than 200 becomes a null entry, which counts as
            // lost.
            const json entry = r && r->status == 200 ? json::parse(r->body).at("entry") : json();
            // A higher value is fine: a report whose answer never arrived may still have been
            // stored.
            if (entry.is_null() || entry.at("value").get<int64_t>() < best) ++f.lost;
        }
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60;
    int players = 200;
    std::string engine = "both";
    // Takes arguments in pairs, so a last option without a value is ignored, as are unknown names.
    // A player count below 1 or not a number becomes 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (a == "--players")
            players = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--engine")
            engine = argv[i + 1];
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("boards-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const std::string e : {"sqlite", "redis"}) {
        if (engine != "both" && engine != e) continue;
        // Declared before the server so that it is destroyed after it: the server never outlives
        // its store.
        std::unique_ptr<boards::test::RedisProcess> redis;
        const int port = boards::test::FreePort();
        // Every simulated player comes from 127.0.0.1, so the limit per address is lifted here;
        // the limit per player stays as it ships.
        std::vector<std::string> args = {NERIVO_BOARDS_BIN,
                                         "--listen",
                                         "127.0.0.1:" + std::to_string(port),
                                         "--rate-address",
                                         "0",
                                         "--threads",
                                         std::to_string(players + 16)};
        if (e == "redis") {
            redis = std::make_unique<boards::test::RedisProcess>();
            if (!redis->Ready()) {
                std::fprintf(stderr, "redis-server did not start\n");
                return 1;
            }
            args.insert(args.end(), {"--redis", "127.0.0.1:" + std::to_string(redis->Port())});
        } else {
            args.insert(args.end(), {"--sqlite", (dir / "boards.db").string()});
        }
        // By now the arguments differ between the two runs only in the store and the port. The
        // thread count follows the load: 200 players give 216.
        boards::test::ChildProcess server(args, "/dev/null");
        // Run exits the program if the first player can't be created, so the load must not start
        // before the port answers.
        if (!boards::test::WaitForPort(port, std::chrono::seconds(10))) {
            std::fprintf(stderr, "nerivo-boards did not start\n");
            return 1;
        }
        const Figures f = Run(port, players, seconds);
        std::printf(
            "%-6s players %d, %.0f s: %zu requests, %.0f req/s, p50 %.2f ms, p99 %.2f ms, "
            "worst %.1f ms, failed %zu, reports lost %zu\n",
            e.c_str(), players, f.seconds, f.requests, f.requests / f.seconds, f.p50, f.p99,
            f.worst, f.failures, f.lost);
        // Shows this engine's line before the next long run, even when the output goes to a pipe.
        std::fflush(stdout);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
