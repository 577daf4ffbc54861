/*
 * Keeps players and scores in one SQLite file through two connections, one for writes and one for
 * reads. A write is wrapped in a job and queued; one of the waiting threads commits the whole
 * queue as a single transaction while the others sleep until their job is done. Reads skip the
 * queue and take turns on the read connection under readMutex_. Each score is stored once for all
 * time and once for its day, and ranks are worked out when read. Statements are prepared once per
 * connection and must be reset after use, which the Use guard does on every way out.
 */
#include "server/SqliteBoardStore.h"

#include <sqlite3.h>

namespace boards {

namespace {

// The all-time rows of a board are kept under this day.
constexpr const char* kAllTimeDay = "";
// Daily rows older than this are pruned as new reports come.
constexpr const char* kKeepDaysModifier = "-3 days";
constexpr int kBusyTimeoutMs = 5000;

// Returns a reference to avoid a copy: either to the static string or to the caller's `day`, which
// must outlive the result.
const std::string& DayFor(Scope scope, const std::string& day) {
    static const std::string allTime = kAllTimeDay;
    return scope == Scope::AllTime ? allTime : day;
}

}  // namespace

// A prepared statement with bound text and integer parameters, reset after every use.
class SqliteBoardStore::Statement {
public:
    // When prepare fails SQLite leaves stmt_ null, so throwing here leaks nothing although the
    // destructor will not run.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
            SQLITE_OK)
            throw StoreError(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound. Returning
    // the statement lets Bind calls be chained up to Step.
    Statement& Bind(int index, const std::string& text) {
        Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, int64_t value) {
        Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    // Steps once: true with a row, false when done; throws on an error.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // The message is copied first, because later calls on the connection may replace it.
        const std::string message = sqlite3_errmsg(db_);
        Reset();
        throw StoreError("sqlite: " + message);
    }
    // A NULL column reads as an empty string. The text is fetched before its byte count, so the
    // count belongs to the converted text. The copy is needed because SQLite's buffer lasts only
    // until the next step or reset.
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(stmt_, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    // sqlite3_reset alone keeps the bound values, so they are cleared separately. A SELECT left
    // without a reset would keep its read transaction open.
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw StoreError(std::string("sqlite bind: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

namespace {

// Resets a statement however the scope that used it is left.
class Use {
public:
    explicit Use(SqliteBoardStore::Statement& statement) : held_(statement) {}
    ~Use() { held_.Reset(); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    SqliteBoardStore::Statement* operator->() { return &held_; }

private:
    SqliteBoardStore::Statement& held_;
};

}  // namespace

// One connection and the statements prepared on it.
struct SqliteBoardStore::Connection {
    Connection(const std::string& path, bool writer) {
        // NOMUTEX turns off SQLite's own locking of the connection, so no two threads may use one
        // at once. readMutex_ ensures that for the reader, the committing_ flag for the writer.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            // A failed open usually still yields a handle, which carries the message and has to be
            // closed; it is null only when memory ran out, and closing null does nothing.
            const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw StoreError("cannot open " + path + ": " + message);
        }
        // A statement that meets a lock held by another connection retries for up to this long
        // before it fails.
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // The destructor does not run when a constructor throws, so the cleanup is repeated here,
        // again with the statements before the connection.
        try {
            if (writer) {
                Exec("PRAGMA journal_mode=WAL");
                Exec(
                    "CREATE TABLE IF NOT EXISTS players("
                    " id TEXT PRIMARY KEY, token_hash TEXT NOT NULL, name TEXT NOT NULL)");
                Exec(
                    "CREATE TABLE IF NOT EXISTS scores("
                    " board TEXT NOT NULL, day TEXT NOT NULL, player_id TEXT NOT NULL,"
                    " value INTEGER NOT NULL, PRIMARY KEY(board, day, player_id))");
                Exec(
                    "CREATE INDEX IF NOT EXISTS scores_by_value ON scores(board, day, value "
                    "DESC)");
            }
            // FULL: a commit that returned is on the disk, not only in the operating system.
            Exec("PRAGMA synchronous=FULL");
            Prepare(writer);
        } catch (...) {
            statements.clear();
            sqlite3_close(db);
            throw;
        }
    }
    ~Connection() {
        statements.clear();  // statements go before the connection they belong to
        sqlite3_close(db);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw StoreError(std::string("sqlite: ") + message);
        }
    }
    // The statements are held by pointer, so the addresses returned here stay valid when the
    // vector grows.
    Statement& Make(const char* sql) {
        statements.push_back(std::make_unique<Statement>(db, sql));
        return *statements.back();
    }
    void Prepare(bool writer) {
        if (writer) {
            // An id that is already taken leaves the row untouched and counts as zero changes,
            // which is how CreatePlayer tells the two cases apart.
            insertPlayer =
                &Make("INSERT OR IGNORE INTO players(id, token_hash, name) VALUES(?1, ?2, ?3)");
            updateName = &Make("UPDATE players SET name=?2 WHERE id=?1");
            // A score can only rise: with 80 stored, a report of 50 leaves 80 and a report of 95
            // stores 95.
            upsertScore = &Make(
                "INSERT INTO scores(board, day, player_id, value) VALUES(?1, ?2, ?3, ?4)"
                " ON CONFLICT(board, day, player_id) DO UPDATE SET value=max(value, "
                "excluded.value)");
            // Days written year-month-day sort as text in calendar order. A report for the 10th
            // gives the 7th as the bound, so rows of the 7th stay and those of the 6th go. If
            // date() cannot read the day it yields NULL, and nothing is deleted.
            pruneDays = &Make("DELETE FROM scores WHERE board=?3 AND day<>'' AND day<date(?1, ?2)");
            // IMMEDIATE takes the write lock at the start, so any wait for another writer happens
            // before a job has run.
            begin = &Make("BEGIN IMMEDIATE");
            commit = &Make("COMMIT");
            rollback = &Make("ROLLBACK");
            savepoint = &Make("SAVEPOINT report");
            release = &Make("RELEASE report");
            rollbackTo = &Make("ROLLBACK TO report");
        }
        // These are prepared on both connections; the writer needs selectBest to read a score back
        // inside its own transaction.
        selectToken = &Make("SELECT token_hash FROM players WHERE id=?1");
        selectBest = &Make("SELECT value FROM scores WHERE board=?1 AND day=?2 AND player_id=?3");
        // The left join keeps scores whose player has no row, with an empty name. The player id as
        // second key gives equal scores a fixed order.
        selectTop = &Make(
            "SELECT s.player_id, coalesce(p.name, ''), s.value FROM scores s"
            " LEFT JOIN players p ON p.id = s.player_id"
            " WHERE s.board=?1 AND s.day=?2 ORDER BY s.value DESC, s.player_id DESC LIMIT ?3");
        selectEntry = &Make(
            "SELECT coalesce(p.name, ''), s.value FROM scores s"
            " LEFT JOIN players p ON p.id = s.player_id"
            " WHERE s.board=?1 AND s.day=?2 AND s.player_id=?3");
        countAbove = &Make("SELECT count(*) FROM scores WHERE board=?1 AND day=?2 AND value>?3");
        selectName = &Make("SELECT name FROM players WHERE id=?1");
    }
    // Runs a statement that returns no rows.
    static void Run(Statement& s) {
        Use u(s);
        u->Step();
    }
    // Gives 0 when there is no row; after an upsert in the same job there is one.
    int64_t BestOf(const std::string& board, const std::string& day, const std::string& id) {
        Use u(*selectBest);
        return u->Bind(1, board).Bind(2, day).Bind(3, id).Step() ? u->Int(0) : 0;
    }

    sqlite3* db = nullptr;
    std::vector<std::unique_ptr<Statement>> statements;
    Statement *insertPlayer = nullptr, *updateName = nullptr, *upsertScore = nullptr,
              *pruneDays = nullptr, *begin = nullptr, *commit = nullptr, *rollback = nullptr,
              *savepoint = nullptr, *release = nullptr, *rollbackTo = nullptr,
              *selectToken = nullptr, *selectBest = nullptr, *selectTop = nullptr,
              *selectEntry = nullptr, *countAbove = nullptr, *selectName = nullptr;
};

// The writer is opened first, because it creates the tables that the reader's statements need when
// they are prepared. The order comes from the member declarations in the header, so keep writer_
// before reader_ there.
SqliteBoardStore::SqliteBoardStore(const std::string& path)
    : writer_(std::make_unique<Connection>(path, true)),
      reader_(std::make_unique<Connection>(path, false)) {}

SqliteBoardStore::~SqliteBoardStore() = default;

void SqliteBoardStore::Write(std::function<void(Connection&)> run) {
    // The job lives on this thread's stack and the queue holds only a pointer to it. That works
    // because the function does not return before `done` is set, which also lets callers capture
    // their locals by reference.
    WriteJob job{std::move(run)};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&job);
    while (!job.done) {
        if (committing_) {
            // Waking does not prove that this job is done: it may have been queued after the group
            // was taken. The loop therefore checks `done` and committing_ again.
            committed_.wait(lock);
            continue;
        }
        // No commit is under way: this thread commits everything that is waiting, its own
        // write included.
        committing_ = true;
        std::vector<WriteJob*> group;
        // Takes everything queued and leaves an empty queue for later arrivals. If A is committing
        // while B and C queue up, the first of them to wake commits both, and the other finds its
        // job done.
        group.swap(queue_);
        // The lock is dropped during the disk work so that other threads can queue; committing_
        // keeps them off the writer meanwhile.
        lock.unlock();
        CommitGroup(group);
        lock.lock();
        // Set under the lock, since a job's owner may return and destroy it as soon as it can see
        // `done`. The group must not be touched after the lock is released.
        for (WriteJob* j : group) j->done = true;
        committing_ = false;
        committed_.notify_all();
    }
    if (job.error) std::rethrow_exception(job.error);
}

// Called without queueMutex_, by the thread that set committing_. Failures are stored in the jobs,
// so each caller gets its own error from Write.
void SqliteBoardStore::CommitGroup(const std::vector<WriteJob*>& group) {
    Connection& c = *writer_;
    try {
        Connection::Run(*c.begin);
    } catch (...) {
        // Without a transaction no job is run, and all of them report the same error.
        for (WriteJob* j : group) j->error = std::current_exception();
        return;
    }
    for (WriteJob* j : group) {
        try {
            Connection::Run(*c.savepoint);
            j->run(c);
            Connection::Run(*c.release);
        } catch (...) {
            j->error = std::current_exception();
            try {
                // ROLLBACK TO undoes the job's changes but leaves the savepoint open, so it still
                // has to be released before the next job opens its own.
                Connection::Run(*c.rollbackTo);
                Connection::Run(*c.release);
            } catch (const StoreError&) {
                // The transaction itself is broken; the commit below fails for every write.
            }
        }
    }
    try {
        Connection::Run(*c.commit);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // A failed commit also fails the jobs that had run well, since none of their changes were
        // kept.
        for (WriteJob* j : group) j->error = error;
        try {
            // A failed COMMIT can leave the transaction open, and the next group's BEGIN would
            // then fail.
            Connection::Run(*c.rollback);
        } catch (const StoreError&) {
            // Nothing is left to undo.
        }
    }
}

bool SqliteBoardStore::CreatePlayer(const std::string& id, const std::string& tokenHash,
                                    const std::string& name) {
    bool created = false;
    Write([&](Connection& c) {
        Use u(*c.insertPlayer);
        u->Bind(1, id).Bind(2, tokenHash).Bind(3, name).Step();
        // The change count belongs to the connection's latest write, so it is read inside the job,
        // before another job can replace it.
        created = sqlite3_changes(c.db) == 1;
    });
    return created;
}

std::optional<std::string> SqliteBoardStore::TokenHash(const std::string& id) {
    // The lock is declared before the Use guard, so the shared statement is reset before another
    // reader can get it. The other reads keep the same order.
    std::lock_guard lock(readMutex_);
    Use u(*reader_->selectToken);
    if (!u->Bind(1, id).Step()) return std::nullopt;
    return u->Text(0);
}

bool SqliteBoardStore::SetName(const std::string& id, const std::string& name) {
    bool renamed = false;
    Write([&](Connection& c) {
        Use u(*c.updateName);
        u->Bind(1, id).Bind(2, name).Step();
        // SQLite counts matched rows even when the new name equals the old one, so false means
        // that no such player exists.
        renamed = sqlite3_changes(c.db) == 1;
    });
    return renamed;
}

ReportOutcome SqliteBoardStore::ReportScore(const std::string& board, const std::string& playerId,
                                            int64_t value, const std::string& day) {
    ReportOutcome outcome;
    Write([&](Connection& c) {
        // Both rows are written in one job, so the all-time and daily scores are kept or undone
        // together.
        for (const std::string* d : {&DayFor(Scope::AllTime, day), &day}) {
            Use u(*c.upsertScore);
            u->Bind(1, board).Bind(2, *d).Bind(3, playerId).Bind(4, value).Step();
        }
        {
            Use u(*c.pruneDays);
            u->Bind(1, day).Bind(2, std::string(kKeepDaysModifier)).Bind(3, board).Step();
        }
        // Reads the stored bests, not the reported value: a 50 on a new day, after an earlier 80,
        // gives 80 for all time and 50 for the day.
        outcome =
            ReportOutcome{c.BestOf(board, kAllTimeDay, playerId), c.BestOf(board, day, playerId)};
    });
    return outcome;
}

std::vector<BoardEntry> SqliteBoardStore::Top(const std::string& board, Scope scope,
                                              const std::string& day, int count) {
    std::lock_guard lock(readMutex_);
    std::vector<BoardEntry> entries;
    Use u(*reader_->selectTop);
    u->Bind(1, board).Bind(2, DayFor(scope, day)).Bind(3, static_cast<int64_t>(count));
    while (u->Step()) {
        // Values 90, 80, 80, 70 get ranks 1, 2, 2, 4: a new value takes its position in the list,
        // a repeated one the rank before it.
        BoardEntry e{u->Text(0), u->Text(1), u->Int(2), 0};
        // Equal values share the rank of the first of them.
        e.rank = (!entries.empty() && entries.back().value == e.value)
                     ? entries.back().rank
                     : static_cast<int64_t>(entries.size()) + 1;
        entries.push_back(std::move(e));
    }
    return entries;
}

std::optional<BoardEntry> SqliteBoardStore::Entry(const std::string& board, Scope scope,
                                                  const std::string& day,
                                                  const std::string& playerId) {
    std::lock_guard lock(readMutex_);
    const std::string& d = DayFor(scope, day);
    BoardEntry e;
    {
        Use u(*reader_->selectEntry);
        if (!u->Bind(1, board).Bind(2, d).Bind(3, playerId).Step()) return std::nullopt;
        e = BoardEntry{playerId, u->Text(0), u->Int(1), 0};
    }
    Use u(*reader_->countAbove);
    u->Bind(1, board).Bind(2, d).Bind(3, e.value).Step();
    // One more than the number of strictly higher scores, so ties share a rank just as in Top.
    e.rank = u->Int(0) + 1;
    return e;
}

std::vector<Profile> SqliteBoardStore::Profiles(const std::vector<std::string>& ids) {
    std::lock_guard lock(readMutex_);
    std::vector<Profile> profiles;
    // Ids without a player are left out, so the result can be shorter than `ids`; match by id, not
    // by position.
    for (const std::string& id : ids) {
        Use u(*reader_->selectName);
        if (u->Bind(1, id).Step()) profiles.push_back({id, u->Text(0)});
    }
    return profiles;
}

}  // namespace boards
