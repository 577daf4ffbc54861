// The game service on a real boards server (nerivo-boards started on a free loopback port), and
// on servers that are down, slow or answer garbage: answers come on the main loop only, a frame
// never waits for the network, and nothing a server sends can crash the game.
#include "services/NetworkGameService.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/boards/ChildProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kBoard = "nerivo.gaterun";

// Delivers answers, as the main loop does once a frame, until `until` holds or time runs out.
template <class Pred>
bool Pump(GameService& s, Pred until, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // The steady clock keeps the limit independent of changes to the system time.
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        s.DeliverAnswers();
        // The condition is tested after the delivery, so an answer that arrives in this round ends
        // the wait at once.
        if (until()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

class NetworkGameServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's database, log and account file.
        dir_ = std::filesystem::temp_directory_path() /
               ("net-service-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run could bring an old account
        // into this one.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        port_ = boards::test::FreePort();
        server_ = boards::test::ChildProcess(
            {NERIVO_BOARDS_BIN, "--listen", "127.0.0.1:" + std::to_string(port_), "--sqlite",
             (dir_ / "boards.db").string()},
            (dir_ / "server.log").string());
        // The process needs time to open its port; without this wait the first sign-in could be
        // refused and fail for the wrong reason.
        ASSERT_TRUE(boards::test::WaitForPort(port_, std::chrono::seconds(10)));
    }
    void TearDown() override {
        // The server is let go before the folder that holds its database and log is deleted.
        server_ = boards::test::ChildProcess();
        std::filesystem::remove_all(dir_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    bool SignIn(NetworkGameService& s) {
        std::optional<bool> result;
        s.Authenticate([&](bool ok) { result = ok; });
        // No delivery has happened yet, so a value here would mean the callback ran inside
        // Authenticate.
        EXPECT_FALSE(result.has_value()) << "answered inside the call";
        EXPECT_TRUE(Pump(s, [&] { return result.has_value(); }));
        // A sign-in that never answers also returns false, but the failed expectation above tells
        // it apart from a refusal.
        return result.value_or(false);
    }
    bool Report(NetworkGameService& s, int64_t score) {
        std::optional<bool> result;
        s.ReportScore(score, kBoard, [&](bool ok) { result = ok; });
        EXPECT_TRUE(Pump(s, [&] { return result.has_value(); }));
        return result.value_or(false);
    }

    // Holds the server's database and log, and is also the data folder of the services under test
    // unless they get one of their own.
    std::filesystem::path dir_;
    int port_ = 0;
    boards::test::ChildProcess server_;
};

TEST_F(NetworkGameServiceTest, SignsInReportsAndLoadsTheBoardsOfTheServer) {
    NetworkGameService ann(Url(), dir_.string(), "Ann");
    ASSERT_TRUE(SignIn(ann));
    EXPECT_EQ(ann.User().userName, "Ann");
    EXPECT_EQ(ann.User().id.size(), 32u);
    EXPECT_TRUE(Report(ann, 12));

    // A second player of the same server, with a data folder of its own.
    const auto bobDir = dir_ / "bob";
    // With Ann's folder, Bob would find her account file there and sign in as her.
    std::filesystem::create_directories(bobDir);
    NetworkGameService bob(Url(), bobDir.string(), "Bob");
    ASSERT_TRUE(SignIn(bob));
    EXPECT_TRUE(Report(bob, 30));

    auto board = ann.CreateLeaderboard();
    board->id = kBoard;
    board->timeScope = TimeScope::Today;
    // Five places are asked for and only two players have reported, so the board comes back with
    // two entries and no padding.
    board->range = RankRange{1, 5};
    std::optional<bool> loaded;
    ann.LoadScores(board, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(Pump(ann, [&] { return loaded.has_value(); }));
    ASSERT_TRUE(*loaded);
    ASSERT_EQ(board->scores.size(), 2u);
    EXPECT_EQ(board->scores[0].value, 30);
    EXPECT_EQ(board->scores[0].formattedValue, "30");
    EXPECT_EQ(board->scores[0].rank, 1);
    EXPECT_EQ(board->scores[1].userId, ann.User().id);
    ASSERT_TRUE(board->localUserScore.has_value());
    // Ann's 12 stands below Bob's 30, so she is second.
    EXPECT_EQ(board->localUserScore->rank, 2);

    std::optional<std::vector<UserProfile>> profiles;
    // Three ids go in and two profiles come out: the malformed one is left out, and the others
    // keep the order they were asked in.
    ann.LoadUsers({board->scores[0].userId, board->scores[1].userId, "not-an-id"},
                  [&](const std::vector<UserProfile>& p) { profiles = p; });
    ASSERT_TRUE(Pump(ann, [&] { return profiles.has_value(); }));
    ASSERT_EQ(profiles->size(), 2u);
    EXPECT_EQ((*profiles)[0].userName, "Bob");
    EXPECT_EQ((*profiles)[1].userName, "Ann");
}

TEST_F(NetworkGameServiceTest, TheAccountIsKeptForTheUserOnlyAndReusedAtTheNextStart) {
    // The inner scope destroys the first service before the next one starts, so the id can only
    // come back through the account file.
    std::string firstId;
    {
        NetworkGameService s(Url(), dir_.string(), "Ann");
        ASSERT_TRUE(SignIn(s));
        firstId = s.User().id;
        ASSERT_TRUE(Report(s, 5));
    }
    const auto file = dir_ / NetworkGameService::kAccountFile;
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask keeps only the permission bits; 0600 lets the owner read and write and gives group
    // and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    NetworkGameService again(Url(), dir_.string(), "Ann");
    ASSERT_TRUE(SignIn(again));
    EXPECT_EQ(again.User().id, firstId);

    // A server that lost the account (a fresh database) gets a new one instead of failing.
    server_ = boards::test::ChildProcess();
    std::filesystem::remove(dir_ / "boards.db");
    server_ = boards::test::ChildProcess(
        {NERIVO_BOARDS_BIN, "--listen", "127.0.0.1:" + std::to_string(port_), "--sqlite",
         (dir_ / "boards2.db").string()},
        (dir_ / "server.log").string());
    ASSERT_TRUE(boards::test::WaitForPort(port_, std::chrono::seconds(10)));
    NetworkGameService fresh(Url(), dir_.string(), "Ann");
    ASSERT_TRUE(SignIn(fresh));
    EXPECT_NE(fresh.User().id, firstId);
}

TEST_F(NetworkGameServiceTest, ASignedOutPlayerReportsNothing) {
    // No sign-in is made, yet the helper still expects an answer: the report must be refused
    // through the callback, not dropped in silence.
    NetworkGameService s(Url(), dir_.string(), "Ann");
    EXPECT_FALSE(Report(s, 5));
}

// A loopback server that answers every request with what the test gives it.
class FakeServer {
public:
    explicit FakeServer(httplib::Server::Handler handler) {
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        server_.Put(".*", handler);
        // Binding in the constructor, before the thread starts, makes the port known as soon as
        // the object exists, so Url can be used at once.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FakeServer() {
        // Stopping comes first because it makes the listening call return; a join before it would
        // wait forever.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST(NetworkGameServiceFaults, GarbageAnswersFailCleanly) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("net-garbage-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Each pair is a status and a body: text that is not JSON, fields of the wrong type, an id
    // shaped like a path, an array in place of an object, nesting 100000 levels deep, and a plain
    // server error.
    for (const std::pair<int, std::string>& answer : std::vector<std::pair<int, std::string>>{
             {200, "not json at all"},
             {201, R"({"id": 5, "token": []})"},
             {201, R"({"id":"../../x","token":"y"})"},
             {200, R"([1,2,3])"},
             {200, std::string(100000, '{')},
             {500, R"({"error":"boom"})"},
         }) {
        FakeServer fake([&](const httplib::Request&, httplib::Response& res) {
            res.status = answer.first;
            res.set_content(answer.second, "application/json");
        });
        NetworkGameService s(fake.Url(), dir.string(), "Ann");
        std::optional<bool> signedIn;
        s.Authenticate([&](bool ok) { signedIn = ok; });
        ASSERT_TRUE(Pump(s, [&] { return signedIn.has_value(); })) << answer.second.substr(0, 40);
        EXPECT_FALSE(*signedIn) << answer.second.substr(0, 40);

        // The service is used on after the failed sign-in: each later call must still answer, with
        // a failure or an empty list.
        auto board = s.CreateLeaderboard();
        board->id = kBoard;
        std::optional<bool> loaded;
        s.LoadScores(board, [&](bool ok) { loaded = ok; });
        ASSERT_TRUE(Pump(s, [&] { return loaded.has_value(); }));
        EXPECT_FALSE(*loaded);
        EXPECT_TRUE(board->scores.empty());
        std::optional<size_t> profiles;
        // The ids this server hands out are 32 characters long, so this one has the right length
        // and the empty result is not due to a wrong length.
        s.LoadUsers({std::string(32, 'a')},
                    [&](const std::vector<UserProfile>& p) { profiles = p.size(); });
        ASSERT_TRUE(Pump(s, [&] { return profiles.has_value(); }));
        EXPECT_EQ(*profiles, 0u);
    }
    std::filesystem::remove_all(dir);
}

TEST(NetworkGameServiceFaults, ADownOrSlowServerNeverHoldsAFrame) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("net-slow-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // At 300 ms for each limit, the client gives up long before the slow server's 1500 ms have
    // passed.
    engine::HttpClient::Timeouts quick{std::chrono::milliseconds(300),
                                       std::chrono::milliseconds(300),
                                       std::chrono::milliseconds(300)};
    FakeServer slow([](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content("{}", "application/json");
    });
    for (const std::string& url :
         {slow.Url(), "http://127.0.0.1:" + std::to_string(boards::test::FreePort()),
          std::string("ftp://nowhere"), std::string("")}) {
        NetworkGameService s(url, dir.string(), "Ann", quick);
        std::optional<bool> signedIn;
        s.Authenticate([&](bool ok) { signedIn = ok; });
        // Every delivery returns at once, whatever the server does.
        const auto end = Clock::now() + std::chrono::seconds(5);
        auto worst = std::chrono::nanoseconds(0);
        // This loop stands in for Pump because each delivery has to be timed by itself; the sleep
        // lies outside the measured span.
        while (!signedIn && Clock::now() < end) {
            const auto t0 = Clock::now();
            s.DeliverAnswers();
            worst = std::max(worst, Clock::now() - t0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(signedIn.has_value()) << url;
        EXPECT_FALSE(*signedIn) << url;
        // The bound is below the 300 ms timeouts, so a delivery that waited for the network until
        // it timed out would go over it.
        EXPECT_LT(worst, std::chrono::milliseconds(100)) << url;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
