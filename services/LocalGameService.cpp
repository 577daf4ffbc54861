/*
 * Answers the game's sign-in, score and profile requests from a database on this computer. A
 * request copies what it needs of the service's state on the calling thread, then hands a job to
 * worker_, where store_ is used; the job posts its result through answers_, and the caller's
 * callback runs from there. Sign-in must succeed first, because it opens the database: until its
 * answer has been delivered, reports and loads are turned away without touching the store.
 */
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

// The service's own lines in the debug log, when it was activated with them.
void Log(bool on, const std::string& line) {
    if (on) engine::Log::Write("[GameService]: " + line);
}

// The zero padding makes keys sort as text in date order, which the store's deletion of old days
// relies on: "2024-03-09" comes before "2024-03-10", while an unpadded "2024-3-9" would come after
// it.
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
    // Whole days since 1970 are added to that date's own day number: 90000 seconds give 90000 /
    // 86400 = 1, so 2 January 1970.
    return engine::WallClock::DaysFromCivil(1970, 1, 1) + seconds / kSecondsPerDay;
}

std::string LocalGameService::TodayKey() const {
    return DayKey(today_());
}

void LocalGameService::Activate(bool debugLog) {
    debugLog_ = debugLog;
}

const LocalUser& LocalGameService::User() const {
    return authenticated_ ? user_ : signedOut_;
}

void LocalGameService::Authenticate(Done done) {
    // The oldest day kept is worked out here, on the calling thread: with kDaysKept at 2 and today
    // 2024-03-10, the key is 2024-03-09, so the 9th and 10th stay and earlier days go.
    worker_.Run(
        [this, forgetBefore = DayKey(today_() - kDaysKept + 1), done = std::move(done)]() mutable {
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
            // Clearing old days is housekeeping: its result is ignored, so a failure here does not
            // undo the sign-in.
            if (ok) store_.ForgetDaysBefore(forgetBefore, error);
            if (!ok) {
                engine::Log::Write("[GameService]: Sign-in failed: " + error);
                store_.Close();
            }
            // The signed-in state changes in the delivered answer, not in the job, so the main
            // loop can read it without a lock.
            answers_.Post([this, ok, user = std::move(user), done = std::move(done)]() mutable {
                authenticated_ = ok;
                if (ok) user_ = std::move(user);
                if (done) done(ok);
            });
        });
}

void LocalGameService::ReportScore(int64_t score, const std::string& boardId, Done done) {
    if (!authenticated_) {
        Log(debugLog_, "Report to " + boardId + " failed: not signed in");
        answers_.Post([done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    // User and day are fixed at the request, so a score reported just before midnight UTC counts
    // for that day even when the job runs later.
    worker_.Run([this, score, boardId, userId = user_.id, day = TodayKey(), log = debugLog_,
                 done = std::move(done)]() mutable {
        std::string error;
        const bool ok = store_.Report(boardId, userId, score, day, error);
        if (!ok) Log(log, "Report to " + boardId + " failed: " + error);
        answers_.Post([ok, done = std::move(done)] {
            if (done) done(ok);
        });
    });
}

void LocalGameService::LoadScores(const std::shared_ptr<Leaderboard>& board, Done done) {
    // Without a handle nothing is loaded and done is not called.
    if (!board) return;
    // The handle's id, scopes and range as they stand now: the caller may change them after.
    const std::string scope =
        board->timeScope == TimeScope::Today ? TodayKey() : LeaderboardStore::kAllTime;
    // Shared by both outcomes: fills the handle before calling back, so done finds the new scores
    // in it; a failure replaces earlier scores with empty results. Holding the shared pointer
    // keeps the handle alive until then.
    auto answer = [board, done = std::move(done)](bool ok, std::vector<LeaderboardScore> scores,
                                                  std::optional<LeaderboardScore> own) mutable {
        board->scores = std::move(scores);
        board->localUserScore = std::move(own);
        if (done) done(ok);
    };
    if (!authenticated_) {
        Log(debugLog_, "Loading " + board->id + " failed: not signed in");
        answers_.Post([answer = std::move(answer)]() mutable { answer(false, {}, {}); });
        return;
    }
    worker_.Run([this, id = board->id, scope, range = board->range, userId = user_.id,
                 log = debugLog_, answer = std::move(answer)]() mutable {
        std::vector<LeaderboardScore> scores;
        std::optional<LeaderboardScore> own;
        std::string error;
        // Friends are everyone on this computer: both user scopes see the same board.
        const bool ok = store_.Top(id, scope, range.from, range.count, scores, error) &&
                        store_.Entry(id, scope, userId, own, error);
        // Top may have filled the list before Entry failed; clearing both keeps a failure from
        // delivering half a result.
        if (!ok) {
            Log(log, "Loading " + id + " failed: " + error);
            scores.clear();
            own.reset();
        }
        answers_.Post([ok, scores = std::move(scores), own = std::move(own),
                       answer = std::move(answer)]() mutable {
            answer(ok, std::move(scores), std::move(own));
        });
    });
}

void LocalGameService::LoadUsers(const std::vector<std::string>& userIds, ProfilesDone done) {
    if (!authenticated_) {
        Log(debugLog_, "Loading profiles failed: not signed in");
        answers_.Post([done = std::move(done)] {
            if (done) done({});
        });
        return;
    }
    worker_.Run([this, userIds, log = debugLog_, done = std::move(done)]() mutable {
        std::vector<UserProfile> profiles;
        std::string error;
        if (!store_.Users(userIds, profiles, error)) {
            Log(log, "Loading profiles failed: " + error);
            profiles.clear();
        }
        answers_.Post([profiles = std::move(profiles), done = std::move(done)] {
            if (done) done(profiles);
        });
    });
}

void LocalGameService::ShowLeaderboardUI() {
    if (leaderboardScreen_) leaderboardScreen_();
}
