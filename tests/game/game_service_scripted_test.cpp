// The main-loop answer queue and the scripted game service the other tests drive the game
// with: answers never inside the call, in order, later when slowed, and boards cut to the
// handle's range.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "services/AnswerQueue.h"
#include "services/ScriptedGameService.h"

namespace {

// Each Post is traced through three drains. The first runs a and b in posting order, the second
// runs what a posted, and the third runs the one posted with a delay of 2, which sat out two
// drains.
TEST(AnswerQueue, AnswersRunAtTheDrainInOrderAndThoseTheyPostWaitForTheNext) {
    AnswerQueue q;
    std::vector<std::string> seen;
    q.Post([&] {
        seen.push_back("a");
        q.Post([&] { seen.push_back("posted by a"); });
        // Without this rule, the answer posted on the line above would run inside a, and the first
        // drain would show three entries instead of two.
        q.Drain();  // a drain inside an answer runs nothing
    });
    q.Post([&] { seen.push_back("b"); });
    q.Post([&] { seen.push_back("two drains later"); }, 2);
    EXPECT_TRUE(seen.empty());
    q.Drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    q.Drain();
    EXPECT_EQ(seen.back(), "posted by a");
    q.Drain();
    EXPECT_EQ(seen.back(), "two drains later");
    EXPECT_EQ(q.Pending(), 0u);
}

TEST(AnswerQueue, AnswersPostedFromAnotherThreadRunOnTheDrainingThread) {
    AnswerQueue q;
    std::thread::id ranOn;
    std::thread t([&] { q.Post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining before the drain makes sure the post has happened, and lets ranOn be read here
    // without a race.
    t.join();
    q.Drain();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(ScriptedGameService, SignInAnswersLaterAndCanFail) {
    for (bool succeeds : {true, false}) {
        ScriptedGameService s;
        s.signInSucceeds = succeeds;
        // A delay of 1 holds the answer back for one delivery, so the first DeliverAnswers leaves
        // the optional empty and the second fills it.
        s.answerDelay = 1;
        std::optional<bool> answer;
        s.Authenticate([&](bool ok) { answer = ok; });
        EXPECT_FALSE(answer);
        s.DeliverAnswers();
        EXPECT_FALSE(answer) << "a slow answer waits one more delivery";
        s.DeliverAnswers();
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, succeeds);
        EXPECT_EQ(s.Authenticated(), succeeds);
        EXPECT_EQ(s.User().id.empty(), !succeeds);
    }
}

TEST(ScriptedGameService, BoardsAreEmptyByDefaultAndCutToTheRangeWhenSet) {
    ScriptedGameService s;
    s.Authenticate({});
    s.DeliverAnswers();
    auto board = s.CreateLeaderboard();
    board->id = "b";
    bool loaded = false;
    s.LoadScores(board, [&](bool ok) { loaded = ok; });
    s.DeliverAnswers();
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(board->scores.empty());
    EXPECT_FALSE(board->localUserScore);

    std::vector<LeaderboardScore> today;
    // The ids run from u0 to u7 with values from 100 down to 93, best first. Their rank is passed
    // as 0, yet u2 comes back with rank 3, so a rank follows from the place in the list.
    for (int i = 0; i < 8; ++i)
        today.push_back({std::string(1, 'u').append(std::to_string(i)), 100 - i, "", 0});
    s.SetScores("b", TimeScope::Today, today);
    // Rank 40 lies far outside the window asked for below; the local score must come back all the
    // same.
    s.SetLocalScore("b", TimeScope::Today, LeaderboardScore{"me", 3, "3", 40});
    board->timeScope = TimeScope::Today;
    // The range is a first rank and a count, not two ends: {3, 4} gives ranks 3, 4, 5 and 6, which
    // are u2 to u5.
    board->range = {3, 4};
    s.LoadScores(board, {});
    s.DeliverAnswers();
    ASSERT_EQ(board->scores.size(), 4u);
    EXPECT_EQ(board->scores.front().userId, "u2");
    EXPECT_EQ(board->scores.front().rank, 3);
    EXPECT_EQ(board->scores.back().rank, 6);
    ASSERT_TRUE(board->localUserScore);
    EXPECT_EQ(board->localUserScore->rank, 40);
}

TEST(ScriptedGameService, ProfilesComeBackReorderedWhenAsked) {
    ScriptedGameService s;
    s.names = {{"a", "Ann"}, {"b", "Bob"}};
    // Swapping the ends turns a, b, c into c, b, a, so a caller that matches profiles by position
    // gets the wrong names.
    s.reorderProfiles = [](std::vector<UserProfile>& p) { std::swap(p.front(), p.back()); };
    std::vector<UserProfile> got;
    s.LoadUsers({"a", "b", "c"}, [&](const std::vector<UserProfile>& p) { got = p; });
    EXPECT_TRUE(got.empty());
    s.DeliverAnswers();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].id, "c");
    // No name was set for c, so its id stands in for the name.
    EXPECT_EQ(got[0].userName, "c");
    EXPECT_EQ(got[1].userName, "Bob");
    EXPECT_EQ(got[2].userName, "Ann");
}

TEST(ScriptedGameService, ReportsFailBeforeSignInAndAreRecorded) {
    ScriptedGameService s;
    std::optional<bool> answer;
    s.ReportScore(12, "b", [&](bool ok) { answer = ok; });
    s.DeliverAnswers();
    EXPECT_EQ(answer, false);
    // The refused report is still recorded, so a test can see what the game tried to send.
    ASSERT_EQ(s.reports.size(), 1u);
    EXPECT_EQ(s.reports[0].score, 12);
}

}  // namespace
