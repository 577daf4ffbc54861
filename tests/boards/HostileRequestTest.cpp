// Malformed, oversized and hostile requests: each is refused with a clear status and message,
// and none of them changes what is stored.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "server/BoardsApi.h"
#include "server/SqliteBoardStore.h"

namespace boards {
namespace {

using nlohmann::json;

// Sends a table of bad requests to a BoardsApi over a real SQLite file and checks that each gets
// its expected status and a JSON error text. The fixture first creates one player with a score of
// 7, and the table test ends by checking that this entry and name are unchanged. A second test
// covers the other side of the name rule, with names that must be accepted. Both clocks stand
// still, so time plays no part in the results.
const std::string kBoard = "nerivo.highscore";

// One row of the table: the request's parts and the status it must get. The first field only
// labels failures.
struct Case {
    const char* what;
    std::string method;
    std::string target;
    std::string body;
    bool withToken;  // the request carries the player's own token
    int status;
};

class HostileRequestTest : public ::testing::Test {
protected:
    // The player must exist before Report can be used, since Report needs id_ and token_. The
    // score of 7 is the known state that refused requests must not alter.
    void SetUp() override {
        // The tests of one process share this path one after another, so the file has to be gone
        // before the store opens it.
        path_ = std::filesystem::temp_directory_path() /
                ("boards-hostile-" + std::to_string(getpid()) + ".db");
        std::filesystem::remove(path_);
        store_ = std::make_unique<SqliteBoardStore>(path_.string());
        // With both limits given as zeros, the whole table can come from one address at one
        // instant without a 429.
        api_ = std::make_unique<BoardsApi>(
            *store_, BoardsApi::Settings{{kBoard}, {0, 0}, {0, 0}},
            BoardsApi::Clock{[] { return int64_t{1798113600}; }, [] { return 0.0; }});
        const json made =
            json::parse(api_->Handle({"POST", "/v1/players", "", R"({"name":"Ann"})", "a"}).body);
        id_ = made.at("id");
        token_ = made.at("token");
        ASSERT_EQ(Report(R"({"score":7})").status, 200);
    }
    // The store is closed before its files go. SQLite may leave -wal and -shm files beside the
    // database, and remove simply returns false for one that is not there.
    void TearDown() override {
        api_.reset();
        store_.reset();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path_.string() + suffix);
    }
    // Inserts the player just after the opening brace: {"score":7} becomes
    // {"player":"<id>","score":7}. The text must hold at least one field, because {} would end up
    // with a stray comma.
    ApiResponse Report(const std::string& rest) {
        std::string body = rest;
        body.insert(1, "\"player\":\"" + id_ + "\",");
        return api_->Handle(
            {"POST", "/v1/boards/" + kBoard + "/scores", "Bearer " + token_, body, "a"});
    }

    std::filesystem::path path_;
    std::unique_ptr<SqliteBoardStore> store_;
    std::unique_ptr<BoardsApi> api_;
    std::string id_, token_;
};

TEST_F(HostileRequestTest, EachIsRefusedCleanlyAndNothingChanges) {
    const std::string scores = "/v1/boards/" + kBoard + "/scores";
    // Builds the body as plain text, so a number arrives exactly as written. For example
    // 18446744073709551615 is 2^64-1, which does not fit a signed 64-bit score and would turn into
    // -1 if merely cast.
    const auto report = [&](const std::string& fields) {
        return "{\"player\":\"" + id_ + "\"," + fields + "}";
    };
    const std::string rename = "/v1/players/" + id_ + "/name";
    // Requests with a bad score or name carry the right token, so the refusal is due to the
    // content. Several rows sit just past a limit: 1000000001, a count of 0 or 101, a name of 25.
    // The body over the cap has kMaxBodyBytes letters plus 11 characters of JSON around them, and
    // 413 shows that size is judged before the name. The literal with \xff is split because the b
    // after it would be read as another hex digit.
    const std::vector<Case> cases = {
        {"not JSON", "POST", scores, "{score: 5", true, 400},
        {"a JSON array", "POST", scores, "[1,2]", true, 400},
        {"empty body", "POST", scores, "", true, 400},
        {"a fractional score", "POST", scores, report("\"score\":5.5"), true, 400},
        {"a negative score", "POST", scores, report("\"score\":-1"), true, 400},
        {"a score over 10^9", "POST", scores, report("\"score\":1000000001"), true, 400},
        {"a huge score", "POST", scores, report("\"score\":18446744073709551615"), true, 400},
        {"a score as text", "POST", scores, report("\"score\":\"9\""), true, 400},
        {"a score as a boolean", "POST", scores, report("\"score\":true"), true, 400},
        {"no score", "POST", scores, report("\"x\":1"), true, 400},
        {"no player", "POST", scores, R"({"score":5})", true, 400},
        {"a player id that is not hex", "POST", scores,
         R"({"player":"../../etc/passwd","score":5})", true, 400},
        {"a player id in upper case", "POST", scores,
         "{\"player\":\"" + std::string(32, 'A') + "\",\"score\":5}", true, 400},
        {"no token", "POST", scores, report("\"score\":5"), false, 401},
        {"an unknown board", "POST", "/v1/boards/other/scores", report("\"score\":5"), true, 404},
        {"a board id with a key pattern", "POST", "/v1/boards/%7B*%7D/scores",
         report("\"score\":5"), true, 404},
        {"a wrong method", "GET", scores, "", true, 405},
        {"an unknown path", "GET", "/v1/secrets", "", false, 404},
        {"a target without a slash", "GET", "health", "", false, 400},
        {"a broken escape", "GET", "/v1/boards/%G1/top", "", false, 400},
        {"a cut escape", "GET", "/v1/boards/%4", "", false, 400},
        {"a bad scope", "GET", "/v1/boards/" + kBoard + "/top?scope=week", "", false, 400},
        {"a count of 0", "GET", "/v1/boards/" + kBoard + "/top?count=0", "", false, 400},
        {"a count over 100", "GET", "/v1/boards/" + kBoard + "/top?count=101", "", false, 400},
        {"a count as words", "GET", "/v1/boards/" + kBoard + "/top?count=ten", "", false, 400},
        {"too many query fields", "GET", "/v1/boards/" + kBoard + "/top?a&b&c&d&e&f&g&h&i", "",
         false, 400},
        {"an empty name", "PUT", rename, R"({"name":""})", true, 400},
        {"only blanks", "PUT", rename, R"({"name":"   "})", true, 400},
        {"a name of 25 letters", "PUT", rename, json{{"name", std::string(25, 'x')}}.dump(), true,
         400},
        {"a control character", "PUT", rename, R"({"name":"a\u0007b"})", true, 400},
        {"a C1 control character", "PUT", rename, R"({"name":"a\u0085b"})", true, 400},
        {"a line break", "PUT", rename, R"({"name":"a\nb"})", true, 400},
        {"invalid UTF-8", "PUT", rename,
         "{\"name\":\"a\xff"
         "b\"}",
         true, 400},
        {"an overlong form", "PUT", rename, "{\"name\":\"\xc0\xaf\"}", true, 400},
        {"a lone surrogate", "PUT", rename, R"({"name":"\ud800"})", true, 400},
        {"a name that is not text", "PUT", rename, R"({"name":42})", true, 400},
        {"a body over the cap", "POST", "/v1/players",
         "{\"name\":\"" + std::string(BoardsApi::kMaxBodyBytes, 'x') + "\"}", false, 413},
        {"deep nesting", "POST", "/v1/players", std::string(2000, '[') + std::string(2000, ']'),
         false, 400},
        {"too many profile ids", "POST", "/v1/profiles",
         json{{"ids", std::vector<std::string>(101, std::string(32, 'a'))}}.dump(), false, 400},
        {"a profile id that is not text", "POST", "/v1/profiles", R"({"ids":[1]})", false, 400},
        {"a profile id with SQL", "POST", "/v1/profiles", R"({"ids":["' OR 1=1 --"]})", false, 400},
    };
    // The rows run against the same store, so a change let through by one would remain for the
    // check after the loop.
    for (const Case& c : cases) {
        const ApiResponse r =
            api_->Handle({c.method, c.target, c.withToken ? "Bearer " + token_ : "", c.body, "a"});
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        // With false as the third argument a bad body gives a discarded value instead of an
        // exception, and is_object then fails with the row's label.
        const json body = json::parse(r.body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << c.what;
        // The order matters: at() throws on a missing key, so contains() comes first.
        EXPECT_TRUE(body.contains("error") && body.at("error").is_string() &&
                    !body.at("error").get<std::string>().empty())
            << c.what;
    }
    // The board and the name are as they were.
    const json top =
        json::parse(api_->Handle({"GET", "/v1/boards/" + kBoard + "/top", "", "", "a"}).body);
    // An accepted 1000000001 would have replaced the 7, and an accepted rename would have replaced
    // Ann.
    ASSERT_EQ(top.at("entries").size(), 1u);
    EXPECT_EQ(top.at("entries")[0].at("value"), 7);
    EXPECT_EQ(top.at("entries")[0].at("name"), "Ann");
}

// Length is counted in characters, not bytes. A turtle takes 4 bytes in UTF-8, so 24 of them are
// 96 bytes and still pass.
TEST_F(HostileRequestTest, NamesOfTwentyFourCharactersInAnyScriptAreWelcome) {
    for (const std::string& name : {std::string(24, 'x'), std::string("Åsa Öberg"),
                                    std::string("日本語の名前"), std::string("🐢🐢🐢")}) {
        const ApiResponse r = api_->Handle({"PUT", "/v1/players/" + id_ + "/name",
                                            "Bearer " + token_, json{{"name", name}}.dump(), "a"});
        EXPECT_EQ(r.status, 200) << name << ": " << r.body;
    }
    std::string twentyFourTurtles;
    for (int i = 0; i < 24; ++i) twentyFourTurtles += "🐢";
    EXPECT_EQ(api_->Handle({"PUT", "/v1/players/" + id_ + "/name", "Bearer " + token_,
                            json{{"name", twentyFourTurtles}}.dump(), "a"})
                  .status,
              200);
    // One plain letter more makes 25 characters, which is refused although the letter adds only a
    // single byte.
    EXPECT_EQ(api_->Handle({"PUT", "/v1/players/" + id_ + "/name", "Bearer " + token_,
                            json{{"name", twentyFourTurtles + "x"}}.dump(), "a"})
                  .status,
              400);
}

}  // namespace
}  // namespace boards
