/*
 * Reads the game's boards from a game service, one after another, and puts their scores and player
 * names into one JSON line. The folder form builds an embedded service and passes it on to the
 * general form. Answers come through callbacks that set local flags, and Await keeps delivering
 * until the flag is set, so a request is made only once the one before it has answered. The JSON
 * is handed out after the last board, so a failure leaves the caller's string as it was.
 */
#include "sim/BoardsReport.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "core/LeaderboardSettings.h"
#include "engine/platform/JsonLine.h"

namespace nerivo {

namespace {
constexpr int kShown = 10;
// A networked service answers from its own thread; the report waits at most this long for each.
constexpr auto kAnswerLimit = std::chrono::seconds(15);

// Delivers the service's answers until `done` holds; false when they do not come in time.
template <class Pred>
bool Await(GameService& service, Pred done) {
    const auto end = std::chrono::steady_clock::now() + kAnswerLimit;
    for (;;) {
        service.DeliverAnswers();
        // Checked between the delivery and the deadline, so an answer that came with the last
        // delivery still counts, and a service that has already answered costs no sleep.
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
}  // namespace

bool BoardsReport::Write(const std::string& folder, const LocalGameService::DayClock& today,
                         std::string& json, std::string& error) {
    LocalGameService service(folder, today);
    if (Write(service, json, error)) return true;
    error = "--boards: cannot open the game service's database in " + folder;
    return false;
}

bool BoardsReport::Write(GameService& service, std::string& json, std::string& error) {
    // Empty means no answer yet and false means refused; Await needs the first told apart from the
    // second.
    std::optional<bool> signedIn;
    service.Authenticate([&](bool ok) { signedIn = ok; });
    if (!Await(service, [&] { return signedIn.has_value(); }) || !*signedIn) {
        error = "--boards: cannot sign in to the game service";
        return false;
    }
    // The board ids the game reports to.
    const std::pair<const char*, const char*> boards[] = {
        {"highscore", LeaderboardSettings::kHighscore},
        {"turtles", LeaderboardSettings::kTurtles},
        {"gateRun", LeaderboardSettings::kGateRun},
        {"challengeLevel", LeaderboardSettings::kChallengeLevel},
    };
    engine::JsonLine line;
    for (const auto& [key, id] : boards) {
        auto board = service.CreateLeaderboard();
        board->id = id;
        board->timeScope = TimeScope::AllTime;
        board->range = {1, kShown};
        std::optional<bool> loaded;
        service.LoadScores(board, [&](bool ok) { loaded = ok; });
        if (!Await(service, [&] { return loaded.has_value(); }) || !*loaded) {
            error = std::string("--boards: cannot load the board ") + id;
            return false;
        }
        std::vector<std::string> ids;
        for (const LeaderboardScore& s : board->scores) ids.push_back(s.userId);
        std::map<std::string, std::string> names;
        bool named = false;
        service.LoadUsers(ids, [&](const std::vector<UserProfile>& profiles) {
            for (const UserProfile& p : profiles) names[p.id] = p.userName;
            named = true;
        });
        if (!Await(service, [&] { return named; })) {
            error = "--boards: the player names did not come";
            return false;
        }
        std::string list = "[";
        for (const LeaderboardScore& s : board->scores) {
            engine::JsonLine entry;
            entry.Add("rank", s.rank);
            // A player whose profile did not come back is listed under the user id.
            entry.Add("name", names.count(s.userId) ? names[s.userId] : s.userId);
            entry.Add("value", static_cast<long long>(s.value));
            // The list starts as "[", one character long, so the comma goes in front of later
            // entries only; a board without scores gives "[]".
            if (list.size() > 1) list += ",";
            list += entry.Text();
        }
        line.AddJson(key, list + "]");
    }
    json = line.Text();
    return true;
}

}  // namespace nerivo
