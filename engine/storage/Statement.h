#pragma once
#include <cstdint>
#include <string>

struct sqlite3_stmt;

namespace engine::storage {

class Database;

// A prepared statement of a Database, with typed binds (1-based, as in the SQL's ?1, ?2) and
// typed columns (0-based). It finalizes itself; it must not outlive its database.
class Statement {
public:
    enum class Step { Row, Done, Failed };

    // Prepares `sql`; Ok() tells whether it could (the database's LastError says why not).
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return stmt_ != nullptr; }
    Statement& Bind(int index, const std::string& text);
    Statement& Bind(int index, int64_t value);
    // The next row, the end, or a failure (a failed bind shows here too).
    Step Next();
    // Columns of the current row; a NULL reads as 0 or "".
    int64_t Int(int column) const;
    std::string Text(int column) const;
    // Ready to run again: back to the start, every parameter unbound.
    void Reset();

private:
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool bindFailed_ = false;
};

}  // namespace engine::storage
