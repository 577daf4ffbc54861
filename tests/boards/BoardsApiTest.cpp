// The boards API against both storage engines: what a player can do, what is kept, and what is
// refused.
#include "server/BoardsApi.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>

#include "server/RedisBoardStore.h"
#include "server/SqliteBoardStore.h"
#include "tests/boards/ChildProcess.h"

namespace boards {
namespace {

using nlohmann::json;

// Drives BoardsApi through Handle with hand-built requests and checks the status and JSON that
// come back, once on SQLite and once on Redis. The fixture owns the server process, the store and
// the API, each relying on the one before it, so they are taken down in reverse. The API reads
// time through lambdas over two fixture fields, so a test moves the day or refills a rate limit by
// adding to a number. Two tests at the end stand outside the fixture and check that a broken store
// gives 503.
const std::string kBoard = "nerivo.highscore";
const std::string kOtherBoard = "nerivo.gaterun";
// 2026-12-24T12:00:00Z
constexpr int64_t kNoon = 1798113600;
constexpr int64_t kDay = 24 * 3600;

// The id names the player in paths and bodies, and the token proves the right to act for it. Tests
// pair them freely, as with one player's id and another's token.
struct Player {
    std::string id;
    std::string token;
};

// A store of either engine behind an API whose clocks the test sets.
class BoardsApiTest : public ::testing::TestWithParam<std::string> {
protected:
    // Picks the engine by the test parameter: "redis" starts a private server, and other values
    // get an SQLite file in a temporary folder. Each test therefore begins with an empty store.
    void SetUp() override {
        if (GetParam() == "redis") {
            redis_ = std::make_unique<test::RedisProcess>();
            // A fatal failure here makes GoogleTest skip the test body, so no test goes on with a
            // null store. TearDown still runs and copes with the empty pointers.
            ASSERT_TRUE(redis_->Ready())
                << "redis-server did not start (scripts/setup.sh installs it)";
            store_ = std::make_unique<RedisBoardStore>("127.0.0.1", redis_->Port(), 4);
        } else {
            // The process id keeps parallel runs apart. A parameterised test's name contains a
            // slash, as in Name/sqlite, so this path is two levels deep and needs
            // create_directories.
            dir_ = std::filesystem::temp_directory_path() /
                   ("boards-api-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::remove_all(dir_);
            std::filesystem::create_directories(dir_);
            store_ = std::make_unique<SqliteBoardStore>((dir_ / "boards.db").string());
        }
        MakeApi(BoardsApi::Settings{});
    }
    // The API holds a reference to the store and the store uses the server or the file, so the
    // order is API, store, server, folder. On Redis dir_ stays empty, and the check keeps
    // remove_all away from it.
    void TearDown() override {
        api_.reset();
        store_.reset();
        redis_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // Replaces the API but keeps the store, so a test can change the limits partway. The board ids
    // are overwritten whatever the caller passed. The clocks capture the fixture, not the values,
    // so later changes to now_ and steady_ reach the API at once.
    void MakeApi(BoardsApi::Settings settings) {
        settings.boardIds = {kBoard, kOtherBoard};
        api_ = std::make_unique<BoardsApi>(
            *store_, settings,
            BoardsApi::Clock{[this] { return now_; }, [this] { return steady_; }});
    }

    ApiResponse Call(const std::string& method, const std::string& target,
                     const std::string& body = "", const std::string& token = "",
                     const std::string& address = "127.0.0.1") {
        steady_ += 1.0;  // far apart, so that no rate limit is met unless a test wants it
        return api_->Handle(
            {method, target, token.empty() ? "" : "Bearer " + token, body, address});
    }

    // Uses EXPECT because ASSERT cannot be used in a method that returns a value. If the player
    // was not made, the missing fields throw and end the test there.
    Player NewPlayer(const std::string& name) {
        const ApiResponse r = Call("POST", "/v1/players", json{{"name", name}}.dump());
        EXPECT_EQ(r.status, 201) << r.body;
        const json j = json::parse(r.body);
        return {j.at("id"), j.at("token")};
    }

    // Hands back the raw response without checking it, so the same helper serves accepted and
    // refused reports.
    ApiResponse Report(const Player& p, int64_t score, const std::string& board = kBoard) {
        return Call("POST", "/v1/boards/" + board + "/scores",
                    json{{"player", p.id}, {"score", score}}.dump(), p.token);
    }

    json Top(const std::string& scope, int count = 10) {
        const ApiResponse r = Call("GET", "/v1/boards/" + kBoard + "/top?scope=" + scope +
                                              "&count=" + std::to_string(count));
        EXPECT_EQ(r.status, 200) << r.body;
        return json::parse(r.body);
    }

    // Gives JSON null, still with status 200, when the player has no value in that scope. The
    // player's own token is sent, since another player's gets 403.
    json EntryOf(const Player& p, const std::string& scope) {
        const ApiResponse r = Call(
            "GET", "/v1/boards/" + kBoard + "/entries/" + p.id + "?scope=" + scope, "", p.token);
        EXPECT_EQ(r.status, 200) << r.body;
        return json::parse(r.body).at("entry");
    }

    // Wall clock in UTC seconds, which decides the day a score belongs to. It is separate from
    // steady_, so the steps Call adds for the rate limits never move the date.
    int64_t now_ = kNoon;
    double steady_ = 0.0;
    std::filesystem::path dir_;
    std::unique_ptr<test::RedisProcess> redis_;
    std::unique_ptr<BoardStore> store_;
    std::unique_ptr<BoardsApi> api_;
};

TEST_P(BoardsApiTest, APlayerReportsAndFindsItselfOnTheBoard) {
    const Player ann = NewPlayer("Ann");
    // Tests that invent an unknown player use ids of this same length, so that they look well
    // formed.
    EXPECT_EQ(ann.id.size(), 32u);
    EXPECT_EQ(ann.token.size(), 64u);
    const ApiResponse r = Report(ann, 42);
    ASSERT_EQ(r.status, 200) << r.body;
    const json stored = json::parse(r.body);
    EXPECT_TRUE(stored.at("stored").get<bool>());
    EXPECT_EQ(stored.at("best"), 42);
    EXPECT_EQ(stored.at("todayBest"), 42);
    EXPECT_EQ(stored.at("day"), "2026-12-24");

    // A first score is the best in both scopes, so the two lists must agree.
    for (const char* scope : {"today", "alltime"}) {
        const json top = Top(scope);
        ASSERT_EQ(top.at("entries").size(), 1u) << scope;
        const json& e = top.at("entries")[0];
        EXPECT_EQ(e.at("player"), ann.id);
        EXPECT_EQ(e.at("name"), "Ann");
        EXPECT_EQ(e.at("value"), 42);
        EXPECT_EQ(e.at("rank"), 1);
        EXPECT_EQ(EntryOf(ann, scope).at("value"), 42);
    }
    // The other board knows nothing of it.
    const ApiResponse other = Call("GET", "/v1/boards/" + kOtherBoard + "/top");
    EXPECT_TRUE(json::parse(other.body).at("entries").empty());
}

// Trace: 42 then 12 leaves the best at 42. A day later today's list is empty, and 30 becomes
// today's best while the all-time best stays 42. Then 50 beats both.
TEST_P(BoardsApiTest, TheBestScoreIsKeptPerScopeAndTodayStartsAfreshAtMidnightUtc) {
    const Player ann = NewPlayer("Ann");
    Report(ann, 42);
    EXPECT_EQ(json::parse(Report(ann, 12).body).at("best"), 42);
    now_ += kDay;  // the next UTC day
    EXPECT_TRUE(Top("today").at("entries").empty());
    EXPECT_TRUE(EntryOf(ann, "today").is_null());
    const json r = json::parse(Report(ann, 30).body);
    EXPECT_EQ(r.at("best"), 42);
    EXPECT_EQ(r.at("todayBest"), 30);
    EXPECT_EQ(Top("alltime").at("entries")[0].at("value"), 42);
    EXPECT_EQ(Top("today").at("entries")[0].at("value"), 30);
    EXPECT_EQ(json::parse(Report(ann, 50).body).at("best"), 50);
}

// A rank is one more than the number of higher values: for 50, 40, 40, 30 that gives 1, 2, 2, 4.
// Both players with 40 are also called "Player 40", so names need not be unique. The order within
// the tie is not checked.
TEST_P(BoardsApiTest, EqualValuesShareARankAndTheNextRankSkips) {
    std::vector<Player> players;
    for (int v : {30, 40, 50, 40}) {
        players.push_back(NewPlayer("Player " + std::to_string(v)));
        Report(players.back(), v);
    }
    const json entries = Top("alltime").at("entries");
    ASSERT_EQ(entries.size(), 4u);
    std::vector<int> ranks, values;
    for (const json& e : entries) {
        ranks.push_back(e.at("rank"));
        values.push_back(e.at("value"));
    }
    EXPECT_EQ(values, (std::vector<int>{50, 40, 40, 30}));
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 2, 4}));
    EXPECT_EQ(EntryOf(players[0], "alltime").at("rank"), 4);
    EXPECT_EQ(EntryOf(players[1], "alltime").at("rank"), 2);
    // A shorter list stops at its count.
    EXPECT_EQ(Top("alltime", 2).at("entries").size(), 2u);
}

// A missing token gives 401, while a valid token of someone else gives 403.
TEST_P(BoardsApiTest, OnlyAPlayersOwnTokenSpeaksForThatPlayer) {
    const Player ann = NewPlayer("Ann");
    const Player bob = NewPlayer("Bob");
    const Player forged{ann.id, bob.token};
    EXPECT_EQ(Report(forged, 99).status, 403);
    EXPECT_EQ(
        Call("PUT", "/v1/players/" + ann.id + "/name", R"({"name":"Mallory"})", bob.token).status,
        403);
    EXPECT_EQ(Call("GET", "/v1/boards/" + kBoard + "/entries/" + ann.id, "", bob.token).status,
              403);
    EXPECT_EQ(Call("POST", "/v1/boards/" + kBoard + "/scores",
                   json{{"player", ann.id}, {"score", 5}}.dump())
                  .status,
              401);
    // An unknown player is refused like a wrong token, so ids cannot be probed.
    const Player ghost{std::string(32, 'a'), ann.token};
    EXPECT_EQ(Report(ghost, 1).status, 403);
    // None of the refused scores 99, 5 and 1 may have left a trace.
    EXPECT_TRUE(Top("alltime").at("entries").empty());

    ASSERT_EQ(
        Call("PUT", "/v1/players/" + ann.id + "/name", R"({"name":"Annie"})", ann.token).status,
        200);
    // The score comes after the rename, so this shows that a new entry carries the current name.
    Report(ann, 7);
    EXPECT_EQ(Top("alltime").at("entries")[0].at("name"), "Annie");
}

TEST_P(BoardsApiTest, ProfilesComeInTheOrderAskedAndUnknownIdsAreLeftOut) {
    const Player ann = NewPlayer("Ann");
    const Player bob = NewPlayer("Bob");
    // Well formed but never created, so it is skipped in the answer instead of failing the whole
    // request.
    const std::string unknown(32, 'f');
    const ApiResponse r =
        Call("POST", "/v1/profiles", json{{"ids", {bob.id, unknown, ann.id}}}.dump());
    ASSERT_EQ(r.status, 200) << r.body;
    const json profiles = json::parse(r.body).at("profiles");
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].at("id"), bob.id);
    EXPECT_EQ(profiles[0].at("name"), "Bob");
    EXPECT_EQ(profiles[1].at("name"), "Ann");
    // Nothing secret travels with a profile.
    EXPECT_EQ(r.body.find(ann.token), std::string::npos);
}

TEST_P(BoardsApiTest, RequestsBeyondTheRateOfAPlayerOrAnAddressAreRefused) {
    BoardsApi::Settings settings;
    // The second number is how many requests pass in one instant: 3 of 5 here, and 2 of 4 for the
    // player below.
    settings.perAddress = {1.0, 3.0};
    settings.perPlayer = {1.0, 2.0};
    MakeApi(settings);
    // Goes straight to Handle because Call would advance steady_ by a second each time, and the
    // requests would no longer fall in one instant.
    const auto burst = [&](const std::string& address) {
        int refused = 0;
        for (int i = 0; i < 5; ++i)
            if (api_->Handle({"GET", "/health", "", "", address}).status == 429) ++refused;
        return refused;
    };
    EXPECT_EQ(burst("10.1.1.1"), 2);  // three at once, then none left in the same instant
    EXPECT_EQ(burst("10.1.1.2"), 2);  // another address has its own bucket
    // Ten seconds fill the bucket but do not overfill it: again three pass and two are refused.
    steady_ += 10.0;
    EXPECT_EQ(burst("10.1.1.1"), 2);  // refilled after a while

    const Player ann = NewPlayer("Ann");
    int refused = 0;
    // Each report comes from a fresh address, well within the limit of 3, so the two refusals can
    // only come from the player's limit of 2.
    for (int i = 0; i < 4; ++i) {
        const std::string address = "10.2.0." + std::to_string(i);  // spread over addresses
        const ApiResponse r =
            api_->Handle({"POST", "/v1/boards/" + kBoard + "/scores", "Bearer " + ann.token,
                          json{{"player", ann.id}, {"score", i}}.dump(), address});
        if (r.status == 429) ++refused;
    }
    EXPECT_EQ(refused, 2);
}

// The parameter doubles as the test name's suffix, so it must hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Engines, BoardsApiTest, ::testing::Values("sqlite", "redis"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

// A store that always fails, as a lost connection or a full disk would.
class FailingStore : public BoardStore {
public:
    // Throws without looking at its arguments, as do the other overrides, so a request fails at
    // its first store call.
    bool CreatePlayer(const std::string&, const std::string&, const std::string&) override {
        throw StoreError("down");
    }
    std::optional<std::string> TokenHash(const std::string&) override { throw StoreError("down"); }
    bool SetName(const std::string&, const std::string&) override { throw StoreError("down"); }
    ReportOutcome ReportScore(const std::string&, const std::string&, int64_t,
                              const std::string&) override {
        throw StoreError("down");
    }
    std::vector<BoardEntry> Top(const std::string&, Scope, const std::string&, int) override {
        throw StoreError("down");
    }
    std::optional<BoardEntry> Entry(const std::string&, Scope, const std::string&,
                                    const std::string&) override {
        throw StoreError("down");
    }
    std::vector<Profile> Profiles(const std::vector<std::string>&) override {
        throw StoreError("down");
    }
};

TEST(BoardsApiStoreFailure, AFailingStoreAnswersServiceUnavailableAndNeverStored) {
    FailingStore store;
    BoardsApi api(store, {{kBoard}, {0, 0}, {0, 0}}, {[] { return kNoon; }, [] { return 0.0; }});
    // The made-up ids and token have the proper lengths, so the score request gets as far as the
    // store instead of being turned down for its form.
    for (const ApiRequest& r : std::vector<ApiRequest>{
             {"POST", "/v1/players", "", R"({"name":"Ann"})", "a"},
             {"POST", "/v1/boards/" + kBoard + "/scores", "Bearer " + std::string(64, 'a'),
              json{{"player", std::string(32, 'b')}, {"score", 1}}.dump(), "a"},
             {"GET", "/v1/boards/" + kBoard + "/top", "", "", "a"},
             {"POST", "/v1/profiles", "", json{{"ids", {std::string(32, 'b')}}}.dump(), "a"}}) {
        const ApiResponse answer = api.Handle(r);
        EXPECT_EQ(answer.status, 503) << r.target;
        // A successful report answers with a "stored" field, so a failure must not contain that
        // word and be taken for success.
        EXPECT_EQ(answer.body.find("stored"), std::string::npos);
    }
}

TEST(BoardsApiRedisLoss, ALostRedisIsAServiceUnavailableNotACrash) {
    // Held by pointer so that the server can be ended in the middle of the test.
    auto redis = std::make_unique<test::RedisProcess>();
    ASSERT_TRUE(redis->Ready());
    const int port = redis->Port();
    RedisBoardStore store("127.0.0.1", port, 2);
    BoardsApi api(store, {{kBoard}, {0, 0}, {0, 0}}, {[] { return kNoon; }, [] { return 0.0; }});
    const ApiRequest top{"GET", "/v1/boards/" + kBoard + "/top", "", "", "a"};
    // Proves that the connection worked first, so the later 503 is due to the loss.
    EXPECT_EQ(api.Handle(top).status, 200);
    // The destructor kills the server and waits for it to end, so it is gone before the next
    // request. A read and a write are then both tried.
    redis.reset();
    EXPECT_EQ(api.Handle(top).status, 503);
    EXPECT_EQ(api.Handle({"POST", "/v1/players", "", R"({"name":"Ann"})", "a"}).status, 503);
}

}  // namespace
}  // namespace boards
