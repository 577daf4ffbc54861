/*
 * Sends BEGIN IMMEDIATE, COMMIT and ROLLBACK through a Database, with open_ making the
 * destructor's rollback do nothing after a commit.
 */
#include "engine/storage/Transaction.h"

#include "engine/storage/Database.h"

namespace engine::storage {

Transaction::Transaction(Database& db) : db_(db) {}

Transaction::~Transaction() {
    Rollback();
}

bool Transaction::Begin(std::string& error) {
    if (open_) return true;
    open_ = db_.Exec("BEGIN IMMEDIATE", error);
    return open_;
}

bool Transaction::Commit(std::string& error) {
    if (!open_) return error = "no transaction", false;
    if (db_.Exec("COMMIT", error)) {
        open_ = false;
        return true;
    }
    // A failed COMMIT can leave the transaction open. Rollback discards its own message, so error
    // keeps the commit's reason.
    Rollback();
    return false;
}

void Transaction::Rollback() {
    if (!open_) return;
    open_ = false;
    std::string ignored;
    db_.Exec("ROLLBACK", ignored);
}

}  // namespace engine::storage
