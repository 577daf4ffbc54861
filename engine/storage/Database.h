#pragma once
#include <cstdint>
#include <string>

struct sqlite3;

namespace engine::storage {

// One SQLite database file, the only place outside the boards server that talks to SQLite.
// Every operation answers at once and reports a failure as false with a reason; none throws.
// Statements (Statement) and transactions (Transaction) are made on an open database.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (or creates) the file at `path`, read-write. A call that finds the database locked
    // by another connection waits at most `busyTimeoutMs` for it.
    bool Open(const std::string& path, int busyTimeoutMs, std::string& error);
    bool IsOpen() const { return db_ != nullptr; }
    void Close();
    // The file could be opened for reading only (its folder or the file is read-only).
    bool IsReadOnly() const;

    // Runs one or more statements that return no rows.
    bool Exec(const std::string& sql, std::string& error);
    // The reason of the last failure ("no database" when none is open).
    std::string LastError() const;
    // Whether the last failure came from a damaged file (not a database, or corrupt) rather
    // than from a lock, a full disk or a wrong statement. Cleared by a successful Open.
    bool LastFailureWasDamage() const { return damaged_; }
    // Rows changed by the last insert, update or delete.
    int64_t Changes() const;

private:
    friend class Statement;
    // Notes a result code of SQLite; true when it is a success.
    bool Note(int rc);

    sqlite3* db_ = nullptr;
    bool damaged_ = false;
};

}  // namespace engine::storage
