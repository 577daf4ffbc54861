/*
 * Answers sign-in, score and profile requests from values set beforehand. Each request fixes its
 * outcome when it is made and posts it to the answer queue; the callback runs only on delivery.
 * Sign-in takes effect at delivery too, so a report or load made before the first sign-in is
 * delivered fails even when its own switch is true.
 */
#include "services/ScriptedGameService.h"

#include <algorithm>

void ScriptedGameService::SetScores(const std::string& boardId, TimeScope scope,
                                    std::vector<LeaderboardScore> scores) {
    scores_[{boardId, scope}] = std::move(scores);
}

void ScriptedGameService::SetLocalScore(const std::string& boardId, TimeScope scope,
                                        std::optional<LeaderboardScore> entry) {
    // An empty entry is stored as such and reads the same as no entry in LoadScores.
    localScores_[{boardId, scope}] = std::move(entry);
}

void ScriptedGameService::Activate(bool) {
    ++activations;
}

void ScriptedGameService::Authenticate(Done done) {
    ++signIns;
    const bool ok = signInSucceeds;
    answers_.Post(
        [this, ok, done = std::move(done)] {
            authenticated_ = ok;
            if (done) done(ok);
        },
        answerDelay);
}

const LocalUser& ScriptedGameService::User() const {
    // Until a successful sign-in is delivered, callers see the default-made signedOut_ user.
    return authenticated_ ? user : signedOut_;
}

void ScriptedGameService::ReportScore(int64_t score, const std::string& boardId, Done done) {
    reports.push_back({score, boardId});
    const bool ok = reportsSucceed && authenticated_;
    answers_.Post(
        [ok, done = std::move(done)] {
            if (done) done(ok);
        },
        answerDelay);
}

void ScriptedGameService::LoadScores(const std::shared_ptr<Leaderboard>& board, Done done) {
    ++loads;
    // A null board counts as a load but gets no answer: done is not called.
    if (!board) return;
    const bool ok = loadsSucceed && authenticated_;
    // The answer is what the board held when it was asked, cut to the handle's range.
    std::vector<LeaderboardScore> entries;
    std::optional<LeaderboardScore> own;
    if (ok) {
        const Key key{board->id, board->timeScope};
        if (auto it = scores_.find(key); it != scores_.end()) {
            // The set entries stand in rank order; an entry without a rank takes its place's.
            const size_t from = static_cast<size_t>(std::max(board->range.from, 1) - 1);
            const size_t count = static_cast<size_t>(std::max(board->range.count, 0));
            for (size_t i = from; i < it->second.size() && i < from + count; ++i) {
                entries.push_back(it->second[i]);
                if (entries.back().rank == 0) entries.back().rank = static_cast<int>(i) + 1;
            }
        }
        if (auto it = localScores_.find(key); it != localScores_.end()) own = it->second;
    }
    answers_.Post(
        [board, ok, entries = std::move(entries), own = std::move(own),
         done = std::move(done)]() mutable {
            // A failed load also writes here, emptying the board's scores and local entry before
            // done runs.
            board->scores = std::move(entries);
            board->localUserScore = std::move(own);
            if (done) done(ok);
        },
        answerDelay);
}

void ScriptedGameService::LoadUsers(const std::vector<std::string>& userIds, ProfilesDone done) {
    profileRequests.push_back(userIds);
    std::vector<UserProfile> profiles;
    profiles.reserve(userIds.size());
    for (const std::string& id : userIds) {
        auto it = names.find(id);
        profiles.push_back({id, it != names.end() ? it->second : id});
    }
    // Runs during the call, so delivery hands over the list already changed.
    if (reorderProfiles) reorderProfiles(profiles);
    answers_.Post(
        [profiles = std::move(profiles), done = std::move(done)] {
            if (done) done(profiles);
        },
        answerDelay);
}

void ScriptedGameService::ShowLeaderboardUI() {
    ++screensShown;
    if (leaderboardScreen_) leaderboardScreen_();
}
