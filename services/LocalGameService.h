#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/SerialWorker.h"
#include "services/GameService.h"
#include "services/LeaderboardStore.h"

// The game service that works out of the box: no server, no account. The boards live in a
// database in the data folder that every player of the folder shares, so a household
// competes on one computer; the local player is the computer account (LocalPlayer). "Today"
// is the service's day in UTC. The database work runs on a worker thread in the window game
// (SetSynchronous(false)), so no frame waits for the disk; synchronous, as in the simulator and
// the tests, it answers from the disk at once. Either way its callbacks wait for the main
// loop's next delivery.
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

    // Off: the database is read and written on the worker's thread (see SerialWorker).
    void SetSynchronous(bool on) { worker_.SetSynchronous(on); }
    // Returns once every request made before has been carried out (its answer posted).
    void Flush() { worker_.Flush(); }

    // The current day's scope key ("YYYY-MM-DD").
    std::string TodayKey() const;
    // The system's UTC day, as a DayClock gives it.
    static int64_t SystemUtcDay();

private:
    // The store is only touched inside the worker's jobs; what a job needs of the rest (the
    // user, the day, whether to log) it is handed when the request is made, on the main loop.
    std::string folder_;
    DayClock today_;
    LeaderboardStore store_;
    LocalUser user_;
    LocalUser signedOut_;
    bool authenticated_ = false;
    bool debugLog_ = false;
    // Last: it goes first, so its jobs are done before the store they use goes.
    engine::SerialWorker worker_;
};
