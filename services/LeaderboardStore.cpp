#include "services/LeaderboardStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// How long a call waits for another process's lock before it gives up: short, because the
// game's main loop waits with it.
constexpr int kBusyTimeoutMs = 150;
constexpr int kSchemaVersion = 1;

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS users(id TEXT PRIMARY KEY, name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, scope TEXT NOT NULL,"
    " user TEXT NOT NULL, value INTEGER NOT NULL, reached INTEGER NOT NULL,"
    " PRIMARY KEY(board, scope, user));"
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(board, scope, value DESC, reached);"
    "CREATE INDEX IF NOT EXISTS scores_by_reached ON scores(reached);";

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr);
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return rc_ == SQLITE_OK && st_; }
    void Bind(int i, const std::string& s) {
        sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    void Bind(int i, int64_t v) { sqlite3_bind_int64(st_, i, v); }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return rc_ = sqlite3_step(st_); }
    int64_t Int(int col) { return sqlite3_column_int64(st_, col); }
    std::string Text(int col) {
        const unsigned char* t = sqlite3_column_text(st_, col);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<size_t>(sqlite3_column_bytes(st_, col)))
                 : std::string();
    }
    // Ready to run again with new values.
    void Reset() {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }

private:
    sqlite3_stmt* st_ = nullptr;
    int rc_ = SQLITE_OK;
};

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Renames `path` to the first free `path` + ".damaged-N", never replacing a file.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::string to = path + ".damaged-" + std::to_string(n);
        if (fs::exists(to, ec)) continue;
        fs::rename(path, to, ec);
        if (ec) {
            error = "cannot move the damaged database aside: " + ec.message();
            return std::nullopt;
        }
        // Its journal files belong to it and would damage the fresh database.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, to + suffix, ec);
        }
        return to;
    }
    error = "cannot move the damaged database aside: no free name";
    return std::nullopt;
}

}  // namespace

LeaderboardStore::~LeaderboardStore() {
    Close();
}

void LeaderboardStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string LeaderboardStore::LastError() const {
    return db_ ? sqlite3_errmsg(db_) : "no database";
}

bool LeaderboardStore::Exec(const char* sql, std::string& error) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
    if (rc == SQLITE_OK) return true;
    error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return false;
}

LeaderboardStore::Outcome LeaderboardStore::TryOpen(const std::string& path, std::string& error) {
    Close();
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code, std::string why) {
        error = std::move(why);
        Close();
        return IsDamage(code) ? Outcome::Damaged : Outcome::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc, "cannot open " + path + ": " + sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, path + " is read-only");
    {
        // The first read of the file: a file that is not a database shows here.
        Statement mode(db_, "PRAGMA journal_mode=WAL");
        if (!mode.Ok()) return fail(sqlite3_errcode(db_), LastError());
        int step = mode.Step();
        if (step != SQLITE_ROW) return fail(step, LastError());
        if (mode.Text(0) != "wal") return fail(SQLITE_CANTOPEN, "cannot use a WAL journal");
    }
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!check.Ok()) return fail(sqlite3_errcode(db_), LastError());
        int step = check.Step();
        if (step != SQLITE_ROW) return fail(step, LastError());
        if (check.Text(0) != "ok") return fail(SQLITE_CORRUPT, "damaged: " + check.Text(0));
    }
    // With the WAL journal, NORMAL keeps the database whole through any crash of the game;
    // only a power cut may lose the last reports. The main loop then waits for no flush at a
    // game over.
    if (!Exec("PRAGMA synchronous=NORMAL", error)) return fail(sqlite3_errcode(db_), error);
    int version = 0;
    {
        Statement v(db_, "PRAGMA user_version");
        if (v.Ok() && v.Step() == SQLITE_ROW) version = static_cast<int>(v.Int(0));
    }
    if (version > kSchemaVersion)
        return fail(SQLITE_CANTOPEN,
                    "made by a newer game (version " + std::to_string(version) + ")");
    if (!Exec(kSchema, error)) return fail(sqlite3_errcode(db_), error);
    if (version < kSchemaVersion &&
        !Exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(), error))
        return fail(sqlite3_errcode(db_), error);
    return Outcome::Ok;
}

bool LeaderboardStore::Open(const std::string& path, std::string& error, std::string* movedAside) {
    Outcome o = TryOpen(path, error);
    if (o == Outcome::Damaged) {
        std::string moveError;
        auto to = MoveAside(path, moveError);
        if (!to) {
            error += "; " + moveError;
            return false;
        }
        if (movedAside) *movedAside = *to;
        o = TryOpen(path, error);
    }
    return o == Outcome::Ok;
}

bool LeaderboardStore::PutUser(const UserProfile& user, std::string& error) {
    if (!db_) return error = "no database", false;
    Statement st(db_,
                 "INSERT INTO users(id, name) VALUES(?1, ?2)"
                 " ON CONFLICT(id) DO UPDATE SET name = excluded.name");
    if (!st.Ok()) return error = LastError(), false;
    st.Bind(1, user.id);
    st.Bind(2, user.userName);
    if (st.Step() != SQLITE_DONE) return error = LastError(), false;
    return true;
}

bool LeaderboardStore::Report(const std::string& boardId, const std::string& userId, int64_t value,
                              const std::string& dayKey, std::string& error) {
    if (!db_) return error = "no database", false;
    if (!Exec("BEGIN IMMEDIATE", error)) return false;
    // `reached` orders equal values: the one stored first ranks higher.
    Statement st(db_,
                 "INSERT INTO scores(board, scope, user, value, reached)"
                 " VALUES(?1, ?2, ?3, ?4, (SELECT COALESCE(MAX(reached), 0) + 1 FROM scores))"
                 " ON CONFLICT(board, scope, user) DO UPDATE SET value = excluded.value,"
                 " reached = excluded.reached WHERE excluded.value > scores.value");
    bool ok = st.Ok();
    for (const std::string& scope : {dayKey, std::string(kAllTime)}) {
        if (!ok) break;
        st.Reset();
        st.Bind(1, boardId);
        st.Bind(2, scope);
        st.Bind(3, userId);
        st.Bind(4, value);
        ok = st.Step() == SQLITE_DONE;
    }
    if (!ok) {
        error = LastError();
        std::string ignored;
        Exec("ROLLBACK", ignored);
        return false;
    }
    return Exec("COMMIT", error);
}

bool LeaderboardStore::Top(const std::string& boardId, const std::string& scope, int from,
                           int count, std::vector<LeaderboardScore>& out, std::string& error) {
    out.clear();
    if (!db_) return error = "no database", false;
    // Walks the rank index from the first asked rank: no board is ever read whole.
    Statement st(db_,
                 "SELECT user, value FROM scores WHERE board = ?1 AND scope = ?2"
                 " ORDER BY value DESC, reached ASC LIMIT ?3 OFFSET ?4");
    if (!st.Ok()) return error = LastError(), false;
    const int first = from < 1 ? 1 : from;
    st.Bind(1, boardId);
    st.Bind(2, scope);
    st.Bind(3, static_cast<int64_t>(count < 0 ? 0 : count));
    st.Bind(4, static_cast<int64_t>(first - 1));
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
        LeaderboardScore s;
        s.userId = st.Text(0);
        s.value = st.Int(1);
        s.formattedValue = std::to_string(s.value);
        s.rank = first + static_cast<int>(out.size());
        out.push_back(std::move(s));
    }
    if (rc != SQLITE_DONE) return error = LastError(), false;
    return true;
}

bool LeaderboardStore::Entry(const std::string& boardId, const std::string& scope,
                             const std::string& userId, std::optional<LeaderboardScore>& out,
                             std::string& error) {
    out.reset();
    if (!db_) return error = "no database", false;
    Statement own(db_,
                  "SELECT value, reached FROM scores WHERE board = ?1 AND scope = ?2"
                  " AND user = ?3");
    if (!own.Ok()) return error = LastError(), false;
    own.Bind(1, boardId);
    own.Bind(2, scope);
    own.Bind(3, userId);
    int rc = own.Step();
    if (rc == SQLITE_DONE) return true;  // no score there
    if (rc != SQLITE_ROW) return error = LastError(), false;
    const int64_t value = own.Int(0), reached = own.Int(1);
    // The rank: one more than the entries ahead (higher, or equal and reached earlier).
    Statement ahead(db_,
                    "SELECT COUNT(*) FROM scores WHERE board = ?1 AND scope = ?2 AND"
                    " (value > ?3 OR (value = ?3 AND reached < ?4))");
    if (!ahead.Ok()) return error = LastError(), false;
    ahead.Bind(1, boardId);
    ahead.Bind(2, scope);
    ahead.Bind(3, value);
    ahead.Bind(4, reached);
    if (ahead.Step() != SQLITE_ROW) return error = LastError(), false;
    LeaderboardScore s;
    s.userId = userId;
    s.value = value;
    s.formattedValue = std::to_string(value);
    s.rank = static_cast<int>(ahead.Int(0)) + 1;
    out = std::move(s);
    return true;
}

bool LeaderboardStore::Users(const std::vector<std::string>& ids, std::vector<UserProfile>& out,
                             std::string& error) {
    out.clear();
    if (!db_) return error = "no database", false;
    Statement st(db_, "SELECT name FROM users WHERE id = ?1");
    if (!st.Ok()) return error = LastError(), false;
    for (const std::string& id : ids) {
        st.Reset();
        st.Bind(1, id);
        int rc = st.Step();
        if (rc == SQLITE_ROW)
            out.push_back({id, st.Text(0)});
        else if (rc != SQLITE_DONE)
            return error = LastError(), false;
    }
    return true;
}

bool LeaderboardStore::ForgetDaysBefore(const std::string& oldestDayKey, std::string& error) {
    if (!db_) return error = "no database", false;
    Statement st(db_, "DELETE FROM scores WHERE scope <> ?1 AND scope < ?2");
    if (!st.Ok()) return error = LastError(), false;
    st.Bind(1, std::string(kAllTime));
    st.Bind(2, oldestDayKey);
    if (st.Step() != SQLITE_DONE) return error = LastError(), false;
    return true;
}
