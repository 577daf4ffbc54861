#include "server/SqliteBoardStore.h"

#include <sqlite3.h>

namespace boards {

namespace {

// The all-time rows of a board are kept under this day.
constexpr const char* kAllTimeDay = "";
// Daily rows older than this many days are pruned as new days begin.
constexpr const char* kKeepDaysModifier = "-3 days";
constexpr int kBusyTimeoutMs = 5000;

const std::string& DayFor(Scope scope, const std::string& day) {
    static const std::string allTime = kAllTimeDay;
    return scope == Scope::AllTime ? allTime : day;
}

}  // namespace

// A prepared statement with bound text and integer parameters, reset after every use.
class SqliteBoardStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
            SQLITE_OK)
            throw StoreError(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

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
        const std::string message = sqlite3_errmsg(db_);
        Reset();
        throw StoreError("sqlite: " + message);
    }
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(stmt_, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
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
struct ResetOnExit {
    explicit ResetOnExit(SqliteBoardStore::Statement& statement) : held(statement) {}
    ~ResetOnExit() { held.Reset(); }
    SqliteBoardStore::Statement& held;
};

}  // namespace

SqliteBoardStore::SqliteBoardStore(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    try {
        Exec("PRAGMA journal_mode=WAL");
        // FULL: a commit that returned is on the disk, not only in the operating system.
        Exec("PRAGMA synchronous=FULL");
        Exec(
            "CREATE TABLE IF NOT EXISTS players("
            " id TEXT PRIMARY KEY, token_hash TEXT NOT NULL, name TEXT NOT NULL)");
        Exec(
            "CREATE TABLE IF NOT EXISTS scores("
            " board TEXT NOT NULL, day TEXT NOT NULL, player_id TEXT NOT NULL,"
            " value INTEGER NOT NULL, PRIMARY KEY(board, day, player_id))");
        Exec("CREATE INDEX IF NOT EXISTS scores_by_value ON scores(board, day, value DESC)");
        insertPlayer_ = std::make_unique<Statement>(
            db_, "INSERT OR IGNORE INTO players(id, token_hash, name) VALUES(?1, ?2, ?3)");
        selectToken_ =
            std::make_unique<Statement>(db_, "SELECT token_hash FROM players WHERE id=?1");
        updateName_ = std::make_unique<Statement>(db_, "UPDATE players SET name=?2 WHERE id=?1");
        upsertScore_ = std::make_unique<Statement>(
            db_,
            "INSERT INTO scores(board, day, player_id, value) VALUES(?1, ?2, ?3, ?4)"
            " ON CONFLICT(board, day, player_id) DO UPDATE SET value=max(value, excluded.value)");
        selectBest_ = std::make_unique<Statement>(
            db_, "SELECT value FROM scores WHERE board=?1 AND day=?2 AND player_id=?3");
        selectTop_ = std::make_unique<Statement>(
            db_,
            "SELECT s.player_id, coalesce(p.name, ''), s.value FROM scores s"
            " LEFT JOIN players p ON p.id = s.player_id"
            " WHERE s.board=?1 AND s.day=?2 ORDER BY s.value DESC, s.player_id DESC LIMIT ?3");
        selectEntry_ =
            std::make_unique<Statement>(db_,
                                        "SELECT coalesce(p.name, ''), s.value FROM scores s"
                                        " LEFT JOIN players p ON p.id = s.player_id"
                                        " WHERE s.board=?1 AND s.day=?2 AND s.player_id=?3");
        countAbove_ = std::make_unique<Statement>(
            db_, "SELECT count(*) FROM scores WHERE board=?1 AND day=?2 AND value>?3");
        selectName_ = std::make_unique<Statement>(db_, "SELECT name FROM players WHERE id=?1");
        begin_ = std::make_unique<Statement>(db_, "BEGIN IMMEDIATE");
        commit_ = std::make_unique<Statement>(db_, "COMMIT");
        rollback_ = std::make_unique<Statement>(db_, "ROLLBACK");
        pruneDays_ = std::make_unique<Statement>(
            db_, "DELETE FROM scores WHERE day<>'' AND day<date(?1, ?2) AND board=?3");
    } catch (...) {
        CloseAll();
        throw;
    }
}

SqliteBoardStore::~SqliteBoardStore() {
    CloseAll();
}

void SqliteBoardStore::CloseAll() {
    // Statements are finalized before the connection they belong to is closed.
    for (auto* s :
         {&insertPlayer_, &selectToken_, &updateName_, &upsertScore_, &selectBest_, &selectTop_,
          &selectEntry_, &countAbove_, &selectName_, &begin_, &commit_, &rollback_, &pruneDays_})
        s->reset();
    sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteBoardStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StoreError(std::string("sqlite: ") + message);
    }
}

bool SqliteBoardStore::CreatePlayer(const std::string& id, const std::string& tokenHash,
                                    const std::string& name) {
    std::lock_guard lock(mutex_);
    ResetOnExit r(*insertPlayer_);
    insertPlayer_->Bind(1, id).Bind(2, tokenHash).Bind(3, name).Step();
    return sqlite3_changes(db_) == 1;
}

std::optional<std::string> SqliteBoardStore::TokenHash(const std::string& id) {
    std::lock_guard lock(mutex_);
    ResetOnExit r(*selectToken_);
    if (!selectToken_->Bind(1, id).Step()) return std::nullopt;
    return selectToken_->Text(0);
}

bool SqliteBoardStore::SetName(const std::string& id, const std::string& name) {
    std::lock_guard lock(mutex_);
    ResetOnExit r(*updateName_);
    updateName_->Bind(1, id).Bind(2, name).Step();
    return sqlite3_changes(db_) == 1;
}

int64_t SqliteBoardStore::BestOf(const std::string& board, const std::string& day,
                                 const std::string& id) {
    ResetOnExit r(*selectBest_);
    return selectBest_->Bind(1, board).Bind(2, day).Bind(3, id).Step() ? selectBest_->Int(0) : 0;
}

ReportOutcome SqliteBoardStore::ReportScore(const std::string& board, const std::string& playerId,
                                            int64_t value, const std::string& day) {
    std::lock_guard lock(mutex_);
    // Both rows change in one transaction: a report is stored whole or not at all.
    {
        ResetOnExit r(*begin_);
        begin_->Step();
    }
    try {
        for (const std::string* d : {&DayFor(Scope::AllTime, day), &day}) {
            ResetOnExit r(*upsertScore_);
            upsertScore_->Bind(1, board).Bind(2, *d).Bind(3, playerId).Bind(4, value).Step();
        }
        {
            ResetOnExit r(*pruneDays_);
            pruneDays_->Bind(1, day).Bind(2, std::string(kKeepDaysModifier)).Bind(3, board).Step();
        }
        ReportOutcome outcome{BestOf(board, kAllTimeDay, playerId), BestOf(board, day, playerId)};
        ResetOnExit r(*commit_);
        commit_->Step();
        return outcome;
    } catch (...) {
        ResetOnExit r(*rollback_);
        try {
            rollback_->Step();
        } catch (const StoreError&) {
            // The transaction is gone already; the original error is the one to report.
        }
        throw;
    }
}

std::vector<BoardEntry> SqliteBoardStore::Top(const std::string& board, Scope scope,
                                              const std::string& day, int count) {
    std::lock_guard lock(mutex_);
    std::vector<BoardEntry> entries;
    ResetOnExit r(*selectTop_);
    selectTop_->Bind(1, board).Bind(2, DayFor(scope, day)).Bind(3, static_cast<int64_t>(count));
    while (selectTop_->Step()) {
        BoardEntry e{selectTop_->Text(0), selectTop_->Text(1), selectTop_->Int(2), 0};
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
    std::lock_guard lock(mutex_);
    const std::string& d = DayFor(scope, day);
    BoardEntry e;
    {
        ResetOnExit r(*selectEntry_);
        if (!selectEntry_->Bind(1, board).Bind(2, d).Bind(3, playerId).Step()) return std::nullopt;
        e = BoardEntry{playerId, selectEntry_->Text(0), selectEntry_->Int(1), 0};
    }
    ResetOnExit r(*countAbove_);
    countAbove_->Bind(1, board).Bind(2, d).Bind(3, e.value).Step();
    e.rank = countAbove_->Int(0) + 1;
    return e;
}

std::vector<Profile> SqliteBoardStore::Profiles(const std::vector<std::string>& ids) {
    std::lock_guard lock(mutex_);
    std::vector<Profile> profiles;
    for (const std::string& id : ids) {
        ResetOnExit r(*selectName_);
        if (selectName_->Bind(1, id).Step()) profiles.push_back({id, selectName_->Text(0)});
    }
    return profiles;
}

}  // namespace boards
