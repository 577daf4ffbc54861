#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace boards {

// Which part of a board a query reads: the scores of one UTC day, or the best of all time.
enum class Scope { Today, AllTime };

// One row of a board: competition ranking (equal values share a rank, the next rank skips).
struct BoardEntry {
    std::string playerId;
    std::string name;
    int64_t value = 0;
    int64_t rank = 0;
};

struct Profile {
    std::string id;
    std::string name;
};

// The best values a report left on the board, for the answer.
struct ReportOutcome {
    int64_t allTimeBest = 0;
    int64_t todayBest = 0;
};

// The storage failed (connection lost, disk full, locked): the request gets a 503 and nothing
// is answered as stored.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where players and boards live. Every operation is safe to call from several request threads at
// once; a returned success means the data is stored (committed, or acknowledged by Redis).
// Days are "YYYY-MM-DD" in UTC; board ids, player ids and names are checked by the caller.
class BoardStore {
public:
    virtual ~BoardStore() = default;

    // Stores a new player; false when the id is taken already.
    virtual bool CreatePlayer(const std::string& id, const std::string& tokenHash,
                              const std::string& name) = 0;
    // The stored token hash of a player, or none for an unknown id.
    virtual std::optional<std::string> TokenHash(const std::string& id) = 0;
    // Renames a player; false for an unknown id.
    virtual bool SetName(const std::string& id, const std::string& name) = 0;
    // Keeps the higher of the stored and the given value, for all time and for the day.
    virtual ReportOutcome ReportScore(const std::string& board, const std::string& playerId,
                                      int64_t value, const std::string& day) = 0;
    // The first `count` entries from the top, highest first (ties by player id, descending).
    virtual std::vector<BoardEntry> Top(const std::string& board, Scope scope,
                                        const std::string& day, int count) = 0;
    // One player's entry, or none when the player has no score in that scope.
    virtual std::optional<BoardEntry> Entry(const std::string& board, Scope scope,
                                            const std::string& day,
                                            const std::string& playerId) = 0;
    // The profiles of the known ids among the given ones, in the order given.
    virtual std::vector<Profile> Profiles(const std::vector<std::string>& ids) = 0;
};

}  // namespace boards
