#include "services/LocalGameService.h"

#include <chrono>
#include <cstdio>

#include "engine/platform/WallClock.h"
#include "engine/scene/Log.h"
#include "services/LocalPlayer.h"

namespace {
// Day scopes are kept this many days back; older ones can never be asked for again.
constexpr int64_t kDaysKept = 2;
constexpr int64_t kSecondsPerDay = 86400;

std::string DayKey(int64_t days) {
    int y = 1, m = 1, d = 1;
    engine::WallClock::CivilFromDays(days, y, m, d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}
}  // namespace

LocalGameService::LocalGameService(std::string folder, DayClock today)
    : folder_(std::move(folder)), today_(today ? std::move(today) : DayClock(&SystemUtcDay)) {}

int64_t LocalGameService::SystemUtcDay() {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    return engine::WallClock::DaysFromCivil(1970, 1, 1) + seconds / kSecondsPerDay;
}

std::string LocalGameService::TodayKey() const {
    return DayKey(today_());
}

void LocalGameService::Log(const std::string& line) const {
    if (debugLog_) engine::Log::Write("[GameService]: " + line);
}

void LocalGameService::Activate(bool debugLog) {
    debugLog_ = debugLog;
}

const LocalUser& LocalGameService::User() const {
    return authenticated_ ? user_ : signedOut_;
}

void LocalGameService::Authenticate(Done done) {
    std::string error;
    std::string movedAside;
    bool ok = store_.Open(folder_ + "/" + kDatabaseFile, error, &movedAside);
    if (!movedAside.empty())
        engine::Log::Write(
            "[GameService]: The leaderboard database was damaged and has been "
            "moved to " +
            movedAside + "; starting afresh.");
    LocalUser user;
    if (ok) {
        user.userName = LocalPlayer::AccountName();
        if (auto id = LocalPlayer::Id(folder_, error))
            user.id = *id;
        else
            ok = false;
    }
    // Signing in writes the player's name: a locked or read-only database fails here.
    if (ok) ok = store_.PutUser({user.id, user.userName}, error);
    if (ok) store_.ForgetDaysBefore(DayKey(today_() - kDaysKept + 1), error);
    if (!ok) {
        engine::Log::Write("[GameService]: Sign-in failed: " + error);
        store_.Close();
    }
    answers_.Post([this, ok, user = std::move(user), done = std::move(done)]() mutable {
        authenticated_ = ok;
        if (ok) user_ = std::move(user);
        if (done) done(ok);
    });
}

void LocalGameService::ReportScore(int64_t score, const std::string& boardId, Done done) {
    std::string error;
    bool ok = authenticated_ && store_.Report(boardId, user_.id, score, TodayKey(), error);
    if (!ok) Log("Report to " + boardId + " failed: " + (authenticated_ ? error : "not signed in"));
    answers_.Post([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

void LocalGameService::LoadScores(const std::shared_ptr<Leaderboard>& board, Done done) {
    if (!board) return;
    std::vector<LeaderboardScore> scores;
    std::optional<LeaderboardScore> own;
    std::string error;
    const std::string scope =
        board->timeScope == TimeScope::Today ? TodayKey() : LeaderboardStore::kAllTime;
    // Friends are everyone on this computer: both user scopes see the same board.
    bool ok = authenticated_ &&
              store_.Top(board->id, scope, board->range.from, board->range.count, scores, error) &&
              store_.Entry(board->id, scope, user_.id, own, error);
    if (!ok) {
        Log("Loading " + board->id + " failed: " + (authenticated_ ? error : "not signed in"));
        scores.clear();
        own.reset();
    }
    answers_.Post([board, ok, scores = std::move(scores), own = std::move(own),
                   done = std::move(done)]() mutable {
        board->scores = std::move(scores);
        board->localUserScore = std::move(own);
        if (done) done(ok);
    });
}

void LocalGameService::LoadUsers(const std::vector<std::string>& userIds, ProfilesDone done) {
    std::vector<UserProfile> profiles;
    std::string error;
    if (!authenticated_ || !store_.Users(userIds, profiles, error)) {
        Log("Loading profiles failed: " + (authenticated_ ? error : "not signed in"));
        profiles.clear();
    }
    answers_.Post([profiles = std::move(profiles), done = std::move(done)] {
        if (done) done(profiles);
    });
}

void LocalGameService::ShowLeaderboardUI() {
    if (leaderboardScreen_) leaderboardScreen_();
}
