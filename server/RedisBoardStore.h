#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "server/BoardStore.h"

struct redisContext;
struct redisReply;

namespace boards {

// The engine for scale: the boards live in one Redis (or a Redis Cluster) as sorted sets, one
// per board for all time and one per board and UTC day that expires a few days later; players are
// hashes. Every key of a board carries the board id as its hash tag ("nb:board:{ID}:..."), so a
// board's keys share one cluster slot and a report updates them in one MULTI/EXEC. Any number of
// stateless server instances can share one Redis. Arguments always travel as separate bulk
// strings (never formatted into a command line). Connections are pooled, one per request in
// flight, and made again when a command fails.
class RedisBoardStore : public BoardStore {
public:
    // Connects once to check the server (throws StoreError when it cannot, or when the server is
    // older than 6.2, which lacks ZADD GT).
    RedisBoardStore(std::string host, int port, size_t poolSize = 8);
    ~RedisBoardStore() override;
    RedisBoardStore(const RedisBoardStore&) = delete;
    RedisBoardStore& operator=(const RedisBoardStore&) = delete;

    bool CreatePlayer(const std::string& id, const std::string& tokenHash,
                      const std::string& name) override;
    std::optional<std::string> TokenHash(const std::string& id) override;
    bool SetName(const std::string& id, const std::string& name) override;
    ReportOutcome ReportScore(const std::string& board, const std::string& playerId, int64_t value,
                              const std::string& day) override;
    std::vector<BoardEntry> Top(const std::string& board, Scope scope, const std::string& day,
                                int count) override;
    std::optional<BoardEntry> Entry(const std::string& board, Scope scope, const std::string& day,
                                    const std::string& playerId) override;
    std::vector<Profile> Profiles(const std::vector<std::string>& ids) override;

    // A daily board is kept this long after its last report.
    static constexpr int kDayKeySeconds = 3 * 24 * 3600;

    // A pooled connection, given back when the holder goes (an implementation detail, named here
    // so the source file's helpers can hold one).
    class Lease;

private:
    redisContext* Acquire();
    void Release(redisContext* context, bool healthy);
    redisContext* Connect() const;

    std::string host_;
    int port_;
    size_t poolSize_;
    size_t open_ = 0;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<redisContext*> idle_;
};

}  // namespace boards
