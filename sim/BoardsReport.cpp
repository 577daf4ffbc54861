#include "sim/BoardsReport.h"

#include <map>
#include <memory>

#include "core/LeaderboardSettings.h"
#include "engine/platform/JsonLine.h"

namespace nerivo {

namespace {
constexpr int kShown = 10;
}

bool BoardsReport::Write(const std::string& folder, const LocalGameService::DayClock& today,
                         std::string& json, std::string& error) {
    LocalGameService service(folder, today);
    bool signedIn = false;
    service.Authenticate([&](bool ok) { signedIn = ok; });
    service.DeliverAnswers();
    if (!signedIn) {
        error = "--boards: cannot open the game service's database in " + folder;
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
        service.LoadScores(board, {});
        service.DeliverAnswers();
        std::vector<std::string> ids;
        for (const LeaderboardScore& s : board->scores) ids.push_back(s.userId);
        std::map<std::string, std::string> names;
        service.LoadUsers(ids, [&](const std::vector<UserProfile>& profiles) {
            for (const UserProfile& p : profiles) names[p.id] = p.userName;
        });
        service.DeliverAnswers();
        std::string list = "[";
        for (const LeaderboardScore& s : board->scores) {
            engine::JsonLine entry;
            entry.Add("rank", s.rank);
            entry.Add("name", names.count(s.userId) ? names[s.userId] : s.userId);
            entry.Add("value", static_cast<long long>(s.value));
            if (list.size() > 1) list += ",";
            list += entry.Text();
        }
        line.AddJson(key, list + "]");
    }
    json = line.Text();
    return true;
}

}  // namespace nerivo
