#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/Database.h"
#include "services/GameService.h"

// The embedded service's boards on disk: one SQLite database (through the engine's storage
// wrapper) holding the players of this machine and every player's best score per board and
// scope ("all" for all time, or one day). Every operation answers at once and reports a
// failure as false with a reason; none throws.
class LeaderboardStore {
public:
    // The all-time scope's key; a day's key is its date, "YYYY-MM-DD".
    static constexpr const char* kAllTime = "all";

    LeaderboardStore() = default;
    LeaderboardStore(const LeaderboardStore&) = delete;
    LeaderboardStore& operator=(const LeaderboardStore&) = delete;

    // Opens (or creates) the database at `path` in WAL mode and checks it. A damaged file is
    // moved aside (`path` + ".damaged-N", with its journal files) and a fresh one started;
    // `movedAside` then names where it went. A locked, read-only or unreachable database
    // fails with the reason.
    bool Open(const std::string& path, std::string& error, std::string* movedAside = nullptr);
    bool IsOpen() const { return db_.IsOpen(); }
    void Close() { db_.Close(); }

    // Adds or renames a player.
    bool PutUser(const UserProfile& user, std::string& error);
    // Keeps `value` as the user's best on the board for all time and for the day `dayKey`.
    bool Report(const std::string& boardId, const std::string& userId, int64_t value,
                const std::string& dayKey, std::string& error);
    // Entries of a board and scope from rank `from` (1 = best), at most `count`, in rank order.
    // Equal values rank by who reached them first.
    bool Top(const std::string& boardId, const std::string& scope, int from, int count,
             std::vector<LeaderboardScore>& out, std::string& error);
    // The user's entry of a board and scope (none when the user has no score there).
    bool Entry(const std::string& boardId, const std::string& scope, const std::string& userId,
               std::optional<LeaderboardScore>& out, std::string& error);
    // The known players among these ids, in the order asked; unknown ids are left out.
    bool Users(const std::vector<std::string>& ids, std::vector<UserProfile>& out,
               std::string& error);
    // Forgets the day scopes older than `oldestDayKey` (keys compare as dates).
    bool ForgetDaysBefore(const std::string& oldestDayKey, std::string& error);

private:
    enum class Outcome { Ok, Damaged, Failed };
    Outcome TryOpen(const std::string& path, std::string& error);

    engine::storage::Database db_;
};
