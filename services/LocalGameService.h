#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "services/GameService.h"
#include "services/LeaderboardStore.h"

// The game service that works out of the box: no server, no account. The boards live in a
// database in the data folder that every player of the folder shares, so a household
// competes on one computer; the local player is the computer account (LocalPlayer). "Today"
// is the service's day in UTC. It answers from the disk at once, but like every service its
// callbacks wait for the main loop's next delivery.
class LocalGameService : public GameService {
public:
    // The database's file in the data folder.
    static constexpr const char* kDatabaseFile = "leaderboards.db";
    // Days since 0001-01-01 (proleptic Gregorian) of the service's current UTC day.
    using DayClock = std::function<int64_t()>;

    // `folder`: the data folder. `today`: the service's day (the system's UTC day by default).
    explicit LocalGameService(std::string folder, DayClock today = {});

    void Activate(bool debugLog) override;
    void Authenticate(Done done) override;
    bool Authenticated() const override { return authenticated_; }
    const LocalUser& User() const override;
    void ReportScore(int64_t score, const std::string& boardId, Done done) override;
    void LoadScores(const std::shared_ptr<Leaderboard>& board, Done done) override;
    void LoadUsers(const std::vector<std::string>& userIds, ProfilesDone done) override;
    void ShowLeaderboardUI() override;

    // The current day's scope key ("YYYY-MM-DD").
    std::string TodayKey() const;
    // The system's UTC day, as a DayClock gives it.
    static int64_t SystemUtcDay();

private:
    void Log(const std::string& line) const;

    std::string folder_;
    DayClock today_;
    LeaderboardStore store_;
    LocalUser user_;
    LocalUser signedOut_;
    bool authenticated_ = false;
    bool debugLog_ = false;
};
