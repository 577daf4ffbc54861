// The embedded game service on its database: best scores per board and scope, today's day
// in UTC, ranks, players sharing one folder, the kept player id, and the damaged, locked
// and unreachable databases that must never stop the game.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/platform/WallClock.h"
#include "services/LeaderboardStore.h"
#include "services/LocalGameService.h"
#include "services/LocalPlayer.h"

namespace fs = std::filesystem;

namespace {

// Drives the embedded service on a real database in a temporary folder made for the test. A
// request's answer reaches its callback only in DeliverAnswers, so the helpers ask, deliver and
// then return what came. The service gets its day from the fixture's member, so a test turns the
// day over by changing it, even under a service already running. Services made in one test share
// the folder, so a second one stands for the next start of the game. Some tests go to the store or
// the database file directly, to enter several players or to put the file out of use.
class LocalServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = engine::Paths::MakeTempDir("nerivo-gs-");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<LocalGameService> Service() {
        // The lambda holds the fixture and reads the day when called, so a service must not
        // outlive the test. Made in the test body, it is gone before TearDown removes the folder.
        return std::make_unique<LocalGameService>(dir, [this] { return day; });
    }
    // Signs in and returns the outcome, which only the delivery brings.
    bool SignIn(LocalGameService& s) {
        // Optional so that no answer at all can be told from a failed sign-in.
        std::optional<bool> answer;
        s.Authenticate([&](bool ok) { answer = ok; });
        EXPECT_FALSE(answer) << "answered inside the call";
        s.DeliverAnswers();
        EXPECT_TRUE(answer);
        return answer.value_or(false);
    }
    bool Report(LocalGameService& s, int64_t v, const std::string& board = "b") {
        std::optional<bool> answer;
        s.ReportScore(v, board, [&](bool ok) { answer = ok; });
        // No Flush comes first, so this helper suits a service that works synchronously; the
        // callback writes to a local and has to run before the return. An answer that never came
        // counts as false.
        s.DeliverAnswers();
        return answer.value_or(false);
    }
    std::shared_ptr<Leaderboard> Load(LocalGameService& s, TimeScope scope,
                                      RankRange range = {1, 10}, const std::string& id = "b") {
        auto board = s.CreateLeaderboard();
        board->id = id;
        board->timeScope = scope;
        board->range = range;
        // The empty callback drops the outcome; what was loaded is read from the returned handle.
        s.LoadScores(board, {});
        s.DeliverAnswers();
        return board;
    }
    std::string Db() const { return dir + "/" + LocalGameService::kDatabaseFile; }

    std::string dir;
    // A fixed count of whole days, so ++day is the next day and the services made here do not
    // depend on the real clock.
    int64_t day = engine::WallClock::DaysFromCivil(2026, 12, 24);
};

TEST_F(LocalServiceTest, KeepsTheBestPerScopeAndTodayTurnsOverAtTheUtcDay) {
    auto s = Service();
    ASSERT_TRUE(SignIn(*s));
    EXPECT_FALSE(s->User().userName.empty());
    EXPECT_TRUE(LocalPlayer::IsValidId(s->User().id));
    ASSERT_TRUE(Report(*s, 40));
    ASSERT_TRUE(Report(*s, 87));
    ASSERT_TRUE(Report(*s, 12));  // lower: the best stays
    for (TimeScope scope : {TimeScope::Today, TimeScope::AllTime}) {
        auto b = Load(*s, scope);
        ASSERT_EQ(b->scores.size(), 1u);
        EXPECT_EQ(b->scores[0].value, 87);
        EXPECT_EQ(b->scores[0].formattedValue, "87");
        EXPECT_EQ(b->scores[0].rank, 1);
        ASSERT_TRUE(b->localUserScore);
        EXPECT_EQ(b->localUserScore->userId, s->User().id);
    }
    ++day;  // the next UTC day
    EXPECT_TRUE(Load(*s, TimeScope::Today)->scores.empty());
    EXPECT_FALSE(Load(*s, TimeScope::Today)->localUserScore);
    // Lower than 87, yet the best of the new day; the all-time best stays. A report that does not
    // beat the best still answers true, as the 12 did above.
    ASSERT_TRUE(Report(*s, 30));
    EXPECT_EQ(Load(*s, TimeScope::Today)->scores.at(0).value, 30);
    EXPECT_EQ(Load(*s, TimeScope::AllTime)->scores.at(0).value, 87);
    EXPECT_TRUE(Load(*s, TimeScope::AllTime, {1, 10}, "other")->scores.empty());
}

TEST_F(LocalServiceTest, OnItsWorkerItAnswersAsSynchronousInOrderAndLosesNoReportWhenItGoes) {
    // Declared outside the block so that it outlives the service whose callbacks write to it.
    std::vector<std::string> answers;
    {
        auto s = Service();
        s->SetSynchronous(false);
        s->Authenticate([&](bool ok) { answers.push_back(ok ? "signed in" : "sign-in failed"); });
        // Waits for the worker to finish the sign-in, so an empty list afterwards shows that the
        // answer is held back for DeliverAnswers and not merely late.
        s->Flush();
        EXPECT_TRUE(answers.empty()) << "answered outside the main loop's delivery";
        s->DeliverAnswers();
        ASSERT_TRUE(s->Authenticated());
        // A burst of requests: each is carried out on the worker in the order asked.
        for (int v : {40, 87, 12})
            s->ReportScore(v, "b", [&, v](bool ok) {
                answers.push_back("reported " + std::to_string(v) + (ok ? "" : " failed"));
            });
        auto board = s->CreateLeaderboard();
        board->id = "b";
        s->LoadScores(board, [&](bool ok) { answers.push_back(ok ? "loaded" : "load failed"); });
        board->id = "changed after asking";  // the request took the handle as it stood
        s->Flush();
        s->DeliverAnswers();
        EXPECT_EQ(answers, (std::vector<std::string>{"signed in", "reported 40", "reported 87",
                                                     "reported 12", "loaded"}));
        ASSERT_EQ(board->scores.size(), 1u);
        EXPECT_EQ(board->scores[0].value, 87);
        ASSERT_TRUE(board->localUserScore);
        EXPECT_EQ(board->localUserScore->userId, s->User().id);
        // Neither flushed nor delivered: the service's destruction at the end of the block has to
        // let the worker write it, and the second service then reads 120 back.
        s->ReportScore(120, "b", {});  // the service goes before the worker has written it
    }
    auto again = Service();
    ASSERT_TRUE(SignIn(*again));
    EXPECT_EQ(Load(*again, TimeScope::AllTime)->scores.at(0).value, 120);
}

TEST_F(LocalServiceTest, TheSameAccountKeepsItsIdAndScoresOverStarts) {
    std::string id;
    {
        auto s = Service();
        ASSERT_TRUE(SignIn(*s));
        id = s->User().id;
        ASSERT_TRUE(Report(*s, 55));
    }
    auto again = Service();
    ASSERT_TRUE(SignIn(*again));
    // The id comes from the folder rather than being made anew; with another id the 55 would not
    // be found as the local player's score.
    EXPECT_EQ(again->User().id, id);
    EXPECT_EQ(Load(*again, TimeScope::AllTime)->localUserScore->value, 55);
}

TEST_F(LocalServiceTest, AMalformedIdFileGetsANewId) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the id is read.
    std::ofstream(dir + "/" + LocalPlayer::kIdFile) << "not an id";
    std::string error;
    auto id = LocalPlayer::Id(dir, error);
    ASSERT_TRUE(id) << error;
    EXPECT_TRUE(LocalPlayer::IsValidId(*id));
    // Asking again gives the same id, so the replacement was kept and not just returned.
    EXPECT_EQ(LocalPlayer::Id(dir, error), id);
}

TEST_F(LocalServiceTest, NothingWorksBeforeSignIn) {
    auto s = Service();
    EXPECT_FALSE(Report(*s, 5));
    std::optional<bool> loaded;
    auto b = s->CreateLeaderboard();
    b->id = "b";
    s->LoadScores(b, [&](bool ok) { loaded = ok; });
    s->DeliverAnswers();
    // The request has to be answered with false; one left unanswered would leave the optional
    // empty and fail here.
    EXPECT_EQ(loaded, false);
}

TEST_F(LocalServiceTest, PlayersOfOneFolderRankTogetherTiesByWhoCameFirst) {
    LeaderboardStore store;
    std::string error;
    ASSERT_TRUE(store.Open(Db(), error)) << error;
    const std::string today = "2026-12-24";
    struct Entry {
        const char* user;
        int64_t value;
    };
    // ann and cid tie at 50 and ann came first, so she ranks 3 and he 4. Her later 20 neither
    // lowers her best nor costs her that place.
    for (Entry e : {Entry{"ann", 50}, Entry{"bob", 70}, Entry{"cid", 50}, Entry{"dee", 90},
                    Entry{"eve", 10}, Entry{"ann", 20}}) {
        ASSERT_TRUE(store.PutUser({e.user, std::string("Name of ") + e.user}, error));
        ASSERT_TRUE(store.Report("b", e.user, e.value, today, error)) << error;
    }
    std::vector<LeaderboardScore> top;
    ASSERT_TRUE(store.Top("b", LeaderboardStore::kAllTime, 1, 10, top, error));
    std::vector<std::string> order;
    for (const auto& s : top) order.push_back(s.userId + ":" + std::to_string(s.rank));
    EXPECT_EQ(order, (std::vector<std::string>{"dee:1", "bob:2", "ann:3", "cid:4", "eve:5"}));
    // Two entries from rank 2: bob and ann. Ranks count over the whole board, so ann is 3 here and
    // not 2. One report fills both today's board and the all-time one.
    ASSERT_TRUE(store.Top("b", today, 2, 2, top, error));
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].userId, "bob");
    EXPECT_EQ(top[1].rank, 3);
    std::optional<LeaderboardScore> own;
    ASSERT_TRUE(store.Entry("b", today, "eve", own, error));
    EXPECT_EQ(own->rank, 5);
    std::vector<UserProfile> users;
    // Unknown ids are left out and the rest keep the order asked, so the answer can be shorter
    // than the request and later profiles move up a place.
    ASSERT_TRUE(store.Users({"eve", "nobody", "ann"}, users, error));
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].userName, "Name of eve");
    EXPECT_EQ(users[1].id, "ann");
}

TEST_F(LocalServiceTest, ADamagedDatabaseIsMovedAsideAndStartedAfresh) {
    // These bytes carry no SQLite header, so the file cannot be read as a database.
    std::ofstream(Db(), std::ios::binary) << std::string(4096, 'x');
    auto s = Service();
    ASSERT_TRUE(SignIn(*s));
    EXPECT_TRUE(fs::exists(Db() + ".damaged-1"));
    EXPECT_EQ(fs::file_size(Db() + ".damaged-1"), 4096u) << "the damaged file is kept as it was";
    ASSERT_TRUE(Report(*s, 3));
    EXPECT_EQ(Load(*s, TimeScope::AllTime)->scores.size(), 1u);
}

TEST_F(LocalServiceTest, ALockedDatabaseFailsTheSignInAndTheNextStartWorks) {
    {
        auto first = Service();
        ASSERT_TRUE(SignIn(*first));
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
    // Held by a second connection through the whole attempt below, until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        auto s = Service();
        EXPECT_FALSE(SignIn(*s));
        EXPECT_FALSE(s->Authenticated());
        EXPECT_FALSE(Report(*s, 9));
    }
    // Taking the lock for damage would move a sound file aside and start the player on an empty
    // database.
    EXPECT_FALSE(fs::exists(Db() + ".damaged-1")) << "a locked database is not damaged";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    auto s = Service();
    EXPECT_TRUE(SignIn(*s));
}

TEST_F(LocalServiceTest, AnUnreachableDatabaseFailsTheSignInCleanly) {
    fs::create_directory(Db());  // something that is not a file stands in its place
    // The temporary service lives until the end of the statement, long enough for SignIn to
    // deliver its answer.
    EXPECT_FALSE(SignIn(*Service()));
    EXPECT_TRUE(fs::is_directory(Db())) << "what stands there is left alone";
}

TEST_F(LocalServiceTest, AReadOnlyDatabaseFailsTheSignInCleanly) {
    {
        auto s = Service();
        ASSERT_TRUE(SignIn(*s));
    }
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    fs::permissions(Db(), fs::perms::owner_read | fs::perms::group_read);
    // Without write permission on the folder, no journal can be created beside the database and
    // the file cannot be renamed. The execute bit stays so that the files inside can still be
    // reached.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(SignIn(*Service()));
    // TearDown could not delete the folder's contents otherwise. The check above is an
    // expectation, so a failure there still reaches this line.
    fs::permissions(dir, fs::perms::owner_all);
}

}  // namespace
