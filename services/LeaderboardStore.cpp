#include "services/LeaderboardStore.h"

#include <filesystem>
#include <system_error>

#include "engine/storage/Statement.h"
#include "engine/storage/Transaction.h"

using engine::storage::Statement;
using engine::storage::Transaction;
using Step = Statement::Step;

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

// A statement's first column of its first row as text; false when it gives no row.
bool FirstText(Statement& st, std::string& out) {
    if (!st.Ok() || st.Next() != Step::Row) return false;
    out = st.Text(0);
    return true;
}

}  // namespace

LeaderboardStore::Outcome LeaderboardStore::TryOpen(const std::string& path, std::string& error) {
    // Whether the file is damaged is asked of the failure itself, before the database closes.
    auto fail = [&](std::string why, bool damaged) {
        error = std::move(why);
        db_.Close();
        return damaged ? Outcome::Damaged : Outcome::Failed;
    };
    auto failed = [&](std::string why) { return fail(std::move(why), db_.LastFailureWasDamage()); };
    if (!db_.Open(path, kBusyTimeoutMs, error)) return failed(error);
    if (db_.IsReadOnly()) return fail(path + " is read-only", false);
    std::string text;
    {
        // The first read of the file: a file that is not a database shows here.
        Statement mode(db_, "PRAGMA journal_mode=WAL");
        if (!FirstText(mode, text)) return failed(db_.LastError());
        if (text != "wal") return fail("cannot use a WAL journal", false);
    }
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!FirstText(check, text)) return failed(db_.LastError());
        if (text != "ok") return fail("damaged: " + text, true);
    }
    // With the WAL journal, NORMAL keeps the database whole through any crash of the game;
    // only a power cut may lose the last reports. The main loop then waits for no flush at a
    // game over.
    if (!db_.Exec("PRAGMA synchronous=NORMAL", error)) return failed(error);
    int version = 0;
    {
        Statement v(db_, "PRAGMA user_version");
        if (v.Ok() && v.Next() == Step::Row) version = static_cast<int>(v.Int(0));
    }
    if (version > kSchemaVersion)
        return fail("made by a newer game (version " + std::to_string(version) + ")", false);
    if (!db_.Exec(kSchema, error)) return failed(error);
    if (version < kSchemaVersion &&
        !db_.Exec("PRAGMA user_version=" + std::to_string(kSchemaVersion), error))
        return failed(error);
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
    if (!db_.IsOpen()) return error = "no database", false;
    Statement st(db_,
                 "INSERT INTO users(id, name) VALUES(?1, ?2)"
                 " ON CONFLICT(id) DO UPDATE SET name = excluded.name");
    if (st.Bind(1, user.id).Bind(2, user.userName).Next() != Step::Done)
        return error = db_.LastError(), false;
    return true;
}

bool LeaderboardStore::Report(const std::string& boardId, const std::string& userId, int64_t value,
                              const std::string& dayKey, std::string& error) {
    if (!db_.IsOpen()) return error = "no database", false;
    Transaction t(db_);
    if (!t.Begin(error)) return false;
    // `reached` orders equal values: the one stored first ranks higher.
    Statement st(db_,
                 "INSERT INTO scores(board, scope, user, value, reached)"
                 " VALUES(?1, ?2, ?3, ?4, (SELECT COALESCE(MAX(reached), 0) + 1 FROM scores))"
                 " ON CONFLICT(board, scope, user) DO UPDATE SET value = excluded.value,"
                 " reached = excluded.reached WHERE excluded.value > scores.value");
    for (const std::string& scope : {dayKey, std::string(kAllTime)}) {
        st.Reset();
        if (st.Bind(1, boardId).Bind(2, scope).Bind(3, userId).Bind(4, value).Next() != Step::Done)
            return error = db_.LastError(), false;  // the transaction rolls back
    }
    return t.Commit(error);
}

bool LeaderboardStore::Top(const std::string& boardId, const std::string& scope, int from,
                           int count, std::vector<LeaderboardScore>& out, std::string& error) {
    out.clear();
    if (!db_.IsOpen()) return error = "no database", false;
    // Walks the rank index from the first asked rank: no board is ever read whole.
    Statement st(db_,
                 "SELECT user, value FROM scores WHERE board = ?1 AND scope = ?2"
                 " ORDER BY value DESC, reached ASC LIMIT ?3 OFFSET ?4");
    const int first = from < 1 ? 1 : from;
    st.Bind(1, boardId)
        .Bind(2, scope)
        .Bind(3, static_cast<int64_t>(count < 0 ? 0 : count))
        .Bind(4, static_cast<int64_t>(first - 1));
    Step step;
    while ((step = st.Next()) == Step::Row) {
        LeaderboardScore s;
        s.userId = st.Text(0);
        s.value = st.Int(1);
        s.formattedValue = std::to_string(s.value);
        s.rank = first + static_cast<int>(out.size());
        out.push_back(std::move(s));
    }
    if (step != Step::Done) return error = db_.LastError(), false;
    return true;
}

bool LeaderboardStore::Entry(const std::string& boardId, const std::string& scope,
                             const std::string& userId, std::optional<LeaderboardScore>& out,
                             std::string& error) {
    out.reset();
    if (!db_.IsOpen()) return error = "no database", false;
    Statement own(db_,
                  "SELECT value, reached FROM scores WHERE board = ?1 AND scope = ?2"
                  " AND user = ?3");
    const Step step = own.Bind(1, boardId).Bind(2, scope).Bind(3, userId).Next();
    if (step == Step::Done) return true;  // no score there
    if (step != Step::Row) return error = db_.LastError(), false;
    const int64_t value = own.Int(0), reached = own.Int(1);
    // The rank: one more than the entries ahead (higher, or equal and reached earlier).
    Statement ahead(db_,
                    "SELECT COUNT(*) FROM scores WHERE board = ?1 AND scope = ?2 AND"
                    " (value > ?3 OR (value = ?3 AND reached < ?4))");
    if (ahead.Bind(1, boardId).Bind(2, scope).Bind(3, value).Bind(4, reached).Next() != Step::Row)
        return error = db_.LastError(), false;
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
    if (!db_.IsOpen()) return error = "no database", false;
    Statement st(db_, "SELECT name FROM users WHERE id = ?1");
    for (const std::string& id : ids) {
        st.Reset();
        const Step step = st.Bind(1, id).Next();
        if (step == Step::Row)
            out.push_back({id, st.Text(0)});
        else if (step != Step::Done)
            return error = db_.LastError(), false;
    }
    return true;
}

bool LeaderboardStore::ForgetDaysBefore(const std::string& oldestDayKey, std::string& error) {
    if (!db_.IsOpen()) return error = "no database", false;
    Statement st(db_, "DELETE FROM scores WHERE scope <> ?1 AND scope < ?2");
    if (st.Bind(1, std::string(kAllTime)).Bind(2, oldestDayKey).Next() != Step::Done)
        return error = db_.LastError(), false;
    return true;
}
