#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/AnswerQueue.h"

// Which scores a board handle loads: those of the service's current day (UTC) or of all time.
enum class TimeScope { Today, AllTime };
// Whose scores: every player of the service, or the local user's friends.
enum class UserScope { Global, FriendsOnly };

// The ranks a board handle loads: `count` entries from rank `from` (ranks start at 1).
struct RankRange {
    int from = 1;
    int count = 10;
};

// One loaded entry of a board.
struct LeaderboardScore {
    std::string userId;
    int64_t value = 0;
    std::string formattedValue;
    int rank = 0;
};

// A player as the service knows it.
struct UserProfile {
    std::string id;
    std::string userName;
};

// The signed-in user.
struct LocalUser {
    std::string userName;
    std::string id;
    bool underage = false;
};

// A board handle: which board, which scores to load, and what the last load brought.
struct Leaderboard {
    std::string id;
    TimeScope timeScope = TimeScope::AllTime;
    UserScope userScope = UserScope::Global;
    RankRange range{};
    // Filled when a load answers: the entries of the range in rank order, and the local
    // user's own entry for the same board and scopes (none when the user has no score there).
    std::vector<LeaderboardScore> scores;
    std::optional<LeaderboardScore> localUserScore;
};

// The game-service client the game talks to: sign-in, the local user, score reports, board
// queries, player profiles and the service's leaderboard screen. Every answer arrives later
// on the main loop, never inside the call that asked: a service queues its callbacks and
// the main loop delivers them once a frame (DeliverAnswers). Nothing here assumes the answers
// are local; a networked service fetches them on its own thread and posts them back.
class GameService {
public:
    using Done = std::function<void(bool success)>;
    using ProfilesDone = std::function<void(const std::vector<UserProfile>& profiles)>;

    virtual ~GameService() = default;

    // Makes this the active game service; with `debugLog` it writes its own lines to the
    // debug log.
    virtual void Activate(bool debugLog) = 0;
    // Starts signing the local user in; `done` answers with the outcome.
    virtual void Authenticate(Done done) = 0;
    virtual bool Authenticated() const = 0;
    // The signed-in user (empty before a successful sign-in).
    virtual const LocalUser& User() const = 0;
    // Reports a score of the local user to the board with that id.
    virtual void ReportScore(int64_t score, const std::string& boardId, Done done) = 0;
    // A new board handle with the defaults (all time, global, ranks 1 to 10) and no id.
    std::shared_ptr<Leaderboard> CreateLeaderboard() const {
        return std::make_shared<Leaderboard>();
    }
    // Loads the handle's scores as its id, scopes and range stand now; the handle is filled
    // just before `done` runs. A failed load leaves it empty.
    virtual void LoadScores(const std::shared_ptr<Leaderboard>& board, Done done) = 0;
    // Loads the profiles of these users. The service may answer fewer profiles than ids and
    // in an order of its own.
    virtual void LoadUsers(const std::vector<std::string>& userIds, ProfilesDone done) = 0;
    // Shows the service's leaderboard screen.
    virtual void ShowLeaderboardUI() = 0;

    // Delivers the answers that have arrived; the main loop calls it once a frame.
    void DeliverAnswers() { answers_.Drain(); }
    // Forgets the answers not delivered yet (whoever waits for them is going away).
    void DropAnswers() { answers_.Clear(); }
    // Answers not delivered yet.
    size_t PendingAnswers() const { return answers_.Pending(); }
    // Where ShowLeaderboardUI shows its screen when the service has none of its own (the
    // desktop services: the game's own leaderboard screen).
    void SetLeaderboardScreen(std::function<void()> open) { leaderboardScreen_ = std::move(open); }

protected:
    AnswerQueue answers_;
    std::function<void()> leaderboardScreen_;
};
