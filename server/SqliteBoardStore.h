#pragma once
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/BoardStore.h"

struct sqlite3;

namespace boards {

// The embedded engine: one SQLite file in WAL mode, every statement prepared once with bound
// parameters. Reads go through a connection of their own, so they never wait behind a write.
// Writes are committed in groups: a request's write joins the transaction that is about to be
// committed (each in a savepoint of its own, so one failing write does not undo the others),
// and the call returns only when that commit is on the disk (synchronous=FULL). An answered
// report therefore survives a kill of the server or of the machine, at one disk flush per group
// instead of one per request.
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

    // A prepared statement and one connection's set of them (implementation details, named here
    // so the source file's helpers can hold them).
    class Statement;
    struct Connection;

private:
    struct WriteJob {
        std::function<void(Connection&)> run;
        std::exception_ptr error;
        bool done = false;
    };
    // Runs `run` on the write connection inside the next group commit; rethrows its error.
    void Write(std::function<void(Connection&)> run);
    void CommitGroup(const std::vector<WriteJob*>& group);

    std::unique_ptr<Connection> writer_;
    std::unique_ptr<Connection> reader_;
    std::mutex readMutex_;
    std::mutex queueMutex_;
    std::condition_variable committed_;
    std::vector<WriteJob*> queue_;
    bool committing_ = false;
};

}  // namespace boards
