#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "server/BoardStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace boards {

// The embedded engine: one SQLite file in WAL mode, every statement prepared once with bound
// parameters. One connection serves all threads behind a mutex; each write is its own committed
// transaction before the call returns, so an answered report survives a kill of the server.
class SqliteBoardStore : public BoardStore {
public:
    // Opens (or creates) the file; throws StoreError when it cannot.
    explicit SqliteBoardStore(const std::string& path);
    ~SqliteBoardStore() override;
    SqliteBoardStore(const SqliteBoardStore&) = delete;
    SqliteBoardStore& operator=(const SqliteBoardStore&) = delete;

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

    // A prepared statement of this store (an implementation detail, named here so the source
    // file's helpers can hold one).
    class Statement;

private:
    void Exec(const char* sql);
    int64_t BestOf(const std::string& board, const std::string& day, const std::string& id);
    void CloseAll();

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> insertPlayer_, selectToken_, updateName_, upsertScore_, selectBest_,
        selectTop_, selectEntry_, countAbove_, selectName_, begin_, commit_, rollback_, pruneDays_;
};

}  // namespace boards
