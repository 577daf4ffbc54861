/*
 * Runs one prepared statement: bind, step with Next, read the columns, then Reset before binding
 * again. Bind returns the statement for chaining, so a failed bind is held in bindFailed_ and
 * makes Next fail until Reset.
 */
#include "engine/storage/Statement.h"

#include <sqlite3.h>

#include "engine/storage/Database.h"

namespace engine::storage {

Statement::Statement(Database& db, const char* sql) : db_(db) {
    if (!db.db_) return;
    if (!db.Note(sqlite3_prepare_v2(db.db_, sql, -1, &stmt_, nullptr))) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

// SQLITE_TRANSIENT makes SQLite copy the text during the call, so a temporary string may be
// passed.
Statement& Statement::Bind(int index, const std::string& text) {
    if (stmt_ && !db_.Note(sqlite3_bind_text(stmt_, index, text.data(),
                                             static_cast<int>(text.size()), SQLITE_TRANSIENT)))
        bindFailed_ = true;
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    if (stmt_ && !db_.Note(sqlite3_bind_int64(stmt_, index, value))) bindFailed_ = true;
    return *this;
}

Statement::Step Statement::Next() {
    if (!stmt_ || bindFailed_) return Step::Failed;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return Step::Row;
    if (rc == SQLITE_DONE) return Step::Done;
    db_.Note(rc);
    return Step::Failed;
}

int64_t Statement::Int(int column) const {
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

std::string Statement::Text(int column) const {
    if (!stmt_) return {};
    // The text is fetched before its byte count, because fetching may convert the value and change
    // its length. Using the count keeps embedded zero bytes.
    const unsigned char* t = sqlite3_column_text(stmt_, column);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string();
}

void Statement::Reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the old bindings, so they are cleared separately; a parameter not bound
    // again is NULL.
    sqlite3_clear_bindings(stmt_);
    bindFailed_ = false;
}

}  // namespace engine::storage
