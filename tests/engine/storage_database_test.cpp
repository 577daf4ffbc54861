/*
 * Checks the SQLite wrapper against real database files: values bound and read back, failures
 * reported as results, damage told apart from a lock, and rollback of uncommitted work. The
 * fixture gives a test a temporary directory and one file path in it, which several connections
 * can share. A test opens the database and makes table t, then drives statements through reset,
 * bind and next. What took effect is judged by reading or counting rows, not just by the returned
 * status.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/platform/Paths.h"
#include "engine/storage/Database.h"
#include "engine/storage/Statement.h"
#include "engine/storage/Transaction.h"

namespace {

namespace fs = std::filesystem;
using engine::storage::Database;
using engine::storage::Statement;
using engine::storage::Transaction;
using Step = Statement::Step;

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = engine::Paths::MakeTempDir("nerivo-storage");
        ASSERT_FALSE(dir.empty());
        path = dir + "/test.db";
    }
    // The tests keep their databases as locals, so these are destroyed before the directory is
    // removed.
    void TearDown() override { fs::remove_all(dir); }

    // A database with one table t(k TEXT, v INTEGER).
    void OpenWithTable(Database& db) {
        std::string error;
        ASSERT_TRUE(db.Open(path, 1000, error)) << error;
        ASSERT_TRUE(db.Exec("CREATE TABLE IF NOT EXISTS t(k TEXT, v INTEGER)", error)) << error;
    }
    // Gives -1 when the count itself fails, so a failure can't pass for an empty table's 0.
    int64_t Rows(Database& db) {
        Statement count(db, "SELECT COUNT(*) FROM t");
        return count.Next() == Step::Row ? count.Int(0) : -1;
    }

    std::string dir, path;
};

TEST_F(StorageTest, TextAndIntegersComeBackAsBoundAndNullReadsAsEmpty) {
    Database db;
    OpenWithTable(db);
    // The explicit length 26 keeps what follows the zero byte; without it the string would end
    // after "a".
    const std::string text("a\0b 'quoted'; DROP TABLE t", 26);
    const int64_t values[] = {0, -1, std::numeric_limits<int64_t>::min(),
                              std::numeric_limits<int64_t>::max()};
    Statement insert(db, "INSERT INTO t(k, v) VALUES(?1, ?2)");
    for (int64_t v : values) {
        insert.Reset();
        ASSERT_EQ(insert.Bind(1, text).Bind(2, v).Next(), Step::Done) << db.LastError();
    }
    // Counts the latest insert alone, not all four.
    EXPECT_EQ(db.Changes(), 1);
    // Reset has to drop the earlier bindings too, which SQLite's own sqlite3_reset keeps.
    insert.Reset();  // nothing bound: both are NULL
    ASSERT_EQ(insert.Next(), Step::Done);

    // Rowid order is insertion order here, so the rows match `values`, with the NULL row fifth.
    Statement read(db, "SELECT k, v FROM t ORDER BY rowid");
    for (int64_t v : values) {
        ASSERT_EQ(read.Next(), Step::Row);
        EXPECT_EQ(read.Text(0), text);
        EXPECT_EQ(read.Int(1), v);
    }
    ASSERT_EQ(read.Next(), Step::Row);
    EXPECT_EQ(read.Text(0), "");
    EXPECT_EQ(read.Int(1), 0);
    EXPECT_EQ(read.Next(), Step::Done);
}

TEST_F(StorageTest, FailuresAnswerFalseWithAReasonAndNeverRun) {
    Database db;
    std::string error;
    EXPECT_FALSE(db.Exec("SELECT 1", error));
    EXPECT_EQ(error, "no database");
    Statement unopened(db, "SELECT 1");
    EXPECT_FALSE(unopened.Ok());
    EXPECT_EQ(unopened.Next(), Step::Failed);

    OpenWithTable(db);
    Statement wrong(db, "SELECT x FROM nowhere");
    EXPECT_FALSE(wrong.Ok());
    EXPECT_EQ(wrong.Next(), Step::Failed);
    EXPECT_NE(db.LastError().find("nowhere"), std::string::npos) << db.LastError();
    EXPECT_FALSE(db.LastFailureWasDamage());

    // A parameter the statement does not have: the statement fails instead of running with
    // the others alone.
    Statement insert(db, "INSERT INTO t(k, v) VALUES(?1, ?2)");
    // The bad index 3 is remembered through the chain and surfaces in Next; the Reset below makes
    // the statement usable again.
    EXPECT_EQ(insert.Bind(1, std::string("k")).Bind(3, int64_t{5}).Next(), Step::Failed);
    EXPECT_EQ(Rows(db), 0);
    insert.Reset();
    EXPECT_EQ(insert.Bind(1, std::string("k")).Bind(2, int64_t{5}).Next(), Step::Done);
}

TEST_F(StorageTest, ADamagedFileIsToldApartFromALockedOne) {
    // The temporary stream closes at the end of this statement, so all 4096 bytes are written
    // before the database opens.
    std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
    Database damaged;
    std::string error;
    ASSERT_TRUE(damaged.Open(path, 100, error)) << "SQLite reads the file only when asked";
    Statement read(damaged, "PRAGMA quick_check");
    EXPECT_EQ(read.Next(), Step::Failed);
    EXPECT_TRUE(damaged.LastFailureWasDamage()) << damaged.LastError();
    damaged.Close();
    // OpenWithTable below uses the same path and needs a fresh file.
    fs::remove(path);

    Database holder, waiter;
    OpenWithTable(holder);
    // The exclusive lock makes the second connection's insert fail although the file is intact.
    ASSERT_TRUE(holder.Exec("BEGIN EXCLUSIVE", error)) << error;
    ASSERT_TRUE(waiter.Open(path, 50, error)) << error;
    EXPECT_FALSE(waiter.Exec("INSERT INTO t(k, v) VALUES('a', 1)", error));
    EXPECT_NE(error.find("locked"), std::string::npos) << error;
    EXPECT_FALSE(waiter.LastFailureWasDamage());
}

TEST_F(StorageTest, OnlyACommittedTransactionKeepsItsChanges) {
    Database db;
    OpenWithTable(db);
    std::string error;
    {
        Transaction t(db);
        ASSERT_TRUE(t.Begin(error)) << error;
        ASSERT_TRUE(db.Exec("INSERT INTO t(k, v) VALUES('gone', 1)", error));
    }  // left without a commit
    // Leaving the block destroyed the transaction, which rolled its insert back.
    EXPECT_EQ(Rows(db), 0);
    {
        Transaction t(db);
        ASSERT_TRUE(t.Begin(error)) << error;
        ASSERT_TRUE(db.Exec("INSERT INTO t(k, v) VALUES('kept', 2)", error));
        ASSERT_TRUE(t.Commit(error)) << error;
        EXPECT_FALSE(t.Commit(error)) << "a transaction commits once";
    }
    EXPECT_EQ(Rows(db), 1);
    // The database takes the next transaction: none is left open behind.
    Transaction next(db);
    // SQLite refuses a BEGIN inside an open transaction, so success here proves the earlier ones
    // ended.
    EXPECT_TRUE(next.Begin(error)) << error;
}

}  // namespace
