#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/GameService.h"

// A game service whose answers a test decides: sign-in, reports and loads succeed or fail,
// answers come at the next delivery or some deliveries later, and profiles can come back in
// another order. By default everything succeeds at the next delivery and every board is
// empty. It records what the game asked of it.
class ScriptedGameService : public GameService {
public:
    // --- What it answers ---
    bool signInSucceeds = true;
    bool reportsSucceed = true;
    bool loadsSucceed = true;
    // Further deliveries each answer waits (0: the next DeliverAnswers).
    int answerDelay = 0;
    LocalUser user{"Scripted Player", "scripted-player", false};
    // Profile names by user id; an id without one comes back with its id as the name.
    std::map<std::string, std::string> names;
    // Reorders (or drops) the profiles of a LoadUsers answer before they are delivered.
    std::function<void(std::vector<UserProfile>&)> reorderProfiles;
    // A board's entries for a time scope, in rank order, and the local user's entry there.
    void SetScores(const std::string& boardId, TimeScope scope,
                   std::vector<LeaderboardScore> scores);
    void SetLocalScore(const std::string& boardId, TimeScope scope,
                       std::optional<LeaderboardScore> entry);

    // --- What it was asked ---
    struct Report {
        int64_t score;
        std::string boardId;
    };
    std::vector<Report> reports;
    std::vector<std::vector<std::string>> profileRequests;
    int activations = 0;
    int signIns = 0;
    int loads = 0;
    int screensShown = 0;

    void Activate(bool debugLog) override;
    void Authenticate(Done done) override;
    bool Authenticated() const override { return authenticated_; }
    const LocalUser& User() const override;
    void ReportScore(int64_t score, const std::string& boardId, Done done) override;
    void LoadScores(const std::shared_ptr<Leaderboard>& board, Done done) override;
    void LoadUsers(const std::vector<std::string>& userIds, ProfilesDone done) override;
    void ShowLeaderboardUI() override;

private:
    using Key = std::pair<std::string, TimeScope>;
    std::map<Key, std::vector<LeaderboardScore>> scores_;
    std::map<Key, std::optional<LeaderboardScore>> localScores_;
    bool authenticated_ = false;
    LocalUser signedOut_;
};
