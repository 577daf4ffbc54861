#pragma once
#include <string>

namespace engine::storage {

class Database;

// A write transaction that takes the database's write lock at once (BEGIN IMMEDIATE), so it
// never fails half-way for want of the lock. Rolled back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Begins; false with the reason (such as another process holding the lock).
    bool Begin(std::string& error);
    // Makes every change since Begin last; false with the reason (nothing is kept then).
    bool Commit(std::string& error);
    // Undoes every change since Begin (also done by the destructor).
    void Rollback();

private:
    Database& db_;
    bool open_ = false;
};

}  // namespace engine::storage
