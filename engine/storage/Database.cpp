/*
 * Wraps one SQLite connection and turns its result codes into true or false. Open and Exec pass
 * their codes through Note, which also remembers whether the latest failure was damage.
 */
#include "engine/storage/Database.h"

#include <sqlite3.h>

namespace engine::storage {

namespace {

// An extended code keeps its primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
// 0xff gives 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

Database::~Database() {
    Close();
}

// A success leaves damaged_ untouched, so the answer about the last failure outlives later calls
// that work.
bool Database::Note(int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_OK || primary == SQLITE_ROW || primary == SQLITE_DONE) return true;
    damaged_ = IsDamage(rc);
    return false;
}

bool Database::Open(const std::string& path, int busyTimeoutMs, std::string& error) {
    Close();
    damaged_ = false;
    const int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (!Note(rc)) {
        error = "cannot open " + path + ": " + sqlite3_errstr(rc);
        // SQLite usually hands back a handle even when opening fails, and it has to be released.
        Close();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    return true;
}

void Database::Close() {
    // close_v2 waits for statements still alive to be finalized before it lets go of the file.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Database::IsReadOnly() const {
    return db_ && sqlite3_db_readonly(db_, "main") == 1;
}

bool Database::Exec(const std::string& sql, std::string& error) {
    if (!db_) return error = "no database", false;
    char* msg = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg);
    if (Note(rc)) return true;
    // The text is copied into error before SQLite's own buffer is freed.
    error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return false;
}

std::string Database::LastError() const {
    return db_ ? sqlite3_errmsg(db_) : "no database";
}

int64_t Database::Changes() const {
    return db_ ? sqlite3_changes64(db_) : 0;
}

}  // namespace engine::storage
