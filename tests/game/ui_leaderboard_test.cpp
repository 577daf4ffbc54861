// The leaderboard screen and the game-over overlay's best: the four boards as tabs, today and
// all time, the first ten with names and values, the player's own rank below them when not
// among them, the looks without scores or without a service, answers for a tab no longer
// chosen dropped; "BEST" and "NEW BEST" from the service.
#include <gtest/gtest.h>

#include <memory>

#include "services/ScriptedGameService.h"
#include "ui/LeaderboardScreen.h"
#include "ui_fixture.h"

namespace {

// Drives the leaderboard screen and the game-over overlay against a scripted game service that the
// fixture shares with the game manager. A test first fills the service with boards, names or
// failures, then opens the screen by taps or direct calls, runs a few frames so that the answers
// arrive, and reads back the look, the rows and their texts. The order matters: scores are set
// before the screen asks for them, and a new Boot needs a service handed over again.
class LeaderboardUi : public UiFixture {
protected:
    // The base SetUp comes first, since gm() is used right after it.
    void SetUp() override {
        UiFixture::SetUp();
        service = std::make_shared<ScriptedGameService>();
        gm()->gameService = service;
    }
    LeaderboardScreen& screen() { return *ui()->_leaderboardScreen; }
    // Rows count from 1. TextOf gives "<no text>" for a path that leads nowhere and does not look
    // at whether the row is active, so visibility is checked apart with Shown.
    std::string Row(int i, const char* part) {
        return TextOf(("Leaderboards/Panel/Row" + std::to_string(i) + "/" + part).c_str());
    }
    // Entry i scores 1000 - i at rank i + 1. An own rank within the list puts the user's id on
    // that entry: 4 entries with rank 3 give u1, u2, the user and u4. A rank past the end, such as
    // 15 of 12, leaves the list alone and sets only the local score, 1000 - 15 + 1 = 986.
    void SetBoard(const std::string& id, TimeScope scope, int entries, std::optional<int> ownRank) {
        std::vector<LeaderboardScore> scores;
        for (int i = 0; i < entries; ++i) {
            std::string user = "u" + std::to_string(i + 1);
            if (ownRank && *ownRank == i + 1) user = service->user.id;
            scores.push_back({user, 1000 - i, std::to_string(1000 - i), i + 1});
            service->names[user] = "Name" + std::to_string(i + 1);
        }
        service->SetScores(id, scope, scores);
        // Without an own rank no local score is set.
        if (ownRank)
            service->SetLocalScore(
                id, scope,
                LeaderboardScore{service->user.id, 1000 - *ownRank + 1, "mine", *ownRank});
    }
    // Three deaths of a run that scores `score`: the extra life, the video offer running
    // out, the game-over overlay.
    void ToGameOverOverlay(int score) {
        StartRunning();
        gm()->CurrentScore = score;
        Die();
        ASSERT_TRUE(RunUntilState(GameState::RUNNING, 1));
        Die();
        // Eight seconds let the revive offer's countdown run out untouched.
        ASSERT_TRUE(RunUntil([&] { return Shown("Overlay/EndMenu"); }, 8));
    }
    // Kept beside the game's own pointer so that a test can change the answers while the game
    // runs.
    std::shared_ptr<ScriptedGameService> service;
};

TEST_F(LeaderboardUi, TheRanksButtonOpensTheBoardsWithTheTopTenAndTheOwnRankBelow) {
    SetBoard(gm()->highscoreLeaderboardId, TimeScope::AllTime, 12, 15);
    // Rank 15 lies past the 12 entries, so SetBoard gave the user no name.
    service->names[service->user.id] = "Me";
    ToMainMenu();
    ASSERT_TRUE(Click("ExpandButton"));
    Seconds(0.5);
    ASSERT_TRUE(Click("LeaderboardsButton"));
    EXPECT_EQ(ui()->TopScreenName(), "Leaderboards");
    Frames(2);  // the scores, then the names
    EXPECT_EQ(screen().CurrentLook(), LeaderboardScreen::Look::Scores);
    EXPECT_EQ(screen().Board(), 0);
    EXPECT_EQ(screen().Scope(), TimeScope::AllTime);
    EXPECT_EQ(Row(1, "Rank"), "1.");
    EXPECT_EQ(Row(1, "Name"), "Name1");
    EXPECT_EQ(Row(1, "Value"), "1000");
    EXPECT_TRUE(Shown("Leaderboards/Panel/Row10"));
    // The tenth entry has i = 9, hence 1000 - 9 = 991.
    EXPECT_EQ(Row(10, "Value"), "991");
    EXPECT_TRUE(Shown("Leaderboards/Panel/PlayerYou"));
    EXPECT_EQ(TextOf("Leaderboards/Panel/PlayerYou/Rank"), "15.");
    EXPECT_EQ(TextOf("Leaderboards/Panel/PlayerYou/Name"), "Me (you)");
    ASSERT_TRUE(Click("LeaderboardsCloseButton"));
    EXPECT_FALSE(Shown("Leaderboards"));
    EXPECT_EQ(ui()->TopScreenName(), "MainMenu");
    // The back button closes it too, once.
    EXPECT_FALSE(screen().HandleBack());
    ui()->ShowLeaderboards();
    // HandleBack returns true only when it had an open screen to close.
    EXPECT_TRUE(screen().HandleBack());
    EXPECT_FALSE(Shown("Leaderboards"));
    EXPECT_FALSE(screen().HandleBack());
}

TEST_F(LeaderboardUi, TabsAndScopesShowTheirBoardAndTheOwnRankOnlyWhenNotListed) {
    // Only today's scope is filled, which is why the same board turns up empty under all time.
    SetBoard(gm()->turtlesLeaderboardId, TimeScope::Today, 4, 3);
    ToMainMenu();
    ui()->ShowLeaderboards();
    ASSERT_TRUE(Click("LeaderboardTurtlesTab"));
    ASSERT_TRUE(Click("LeaderboardTodayTab"));
    Frames(2);
    EXPECT_EQ(screen().Board(), 1);
    EXPECT_EQ(screen().Scope(), TimeScope::Today);
    EXPECT_EQ(screen().CurrentLook(), LeaderboardScreen::Look::Scores);
    EXPECT_TRUE(Shown("Leaderboards/Panel/Row4"));
    EXPECT_FALSE(Shown("Leaderboards/Panel/Row5"));
    // The user took the third entry, so the mark goes on that row and no extra row is needed.
    EXPECT_EQ(Row(3, "Name"), "Name3 (you)");
    EXPECT_FALSE(Shown("Leaderboards/Panel/PlayerYou"));
    // All time the turtles board is empty.
    ASSERT_TRUE(Click("LeaderboardAllTimeTab"));
    Frames(2);
    EXPECT_EQ(screen().CurrentLook(), LeaderboardScreen::Look::Empty);
    EXPECT_FALSE(Shown("Leaderboards/Panel/Row1"));
    EXPECT_EQ(TextOf("Leaderboards/Panel/Status"), LeaderboardScreen::kEmptyText);
}

TEST_F(LeaderboardUi, AnAnswerForATabNoLongerChosenIsDropped) {
    SetBoard(gm()->gateRunLeaderboardId, TimeScope::AllTime, 2, std::nullopt);
    SetBoard(gm()->challengeLevelLeaderboardId, TimeScope::AllTime, 1, std::nullopt);
    // Names are kept by user id and both boards list u1, so this name would show for either board.
    // The missing second row is what tells them apart: the gate-run board has two entries, this
    // one has one.
    service->names["u1"] = "Levelled";
    ToMainMenu();
    service->answerDelay = 3;  // slow answers
    ui()->ShowLeaderboards();
    screen().SelectBoard(2);
    screen().SelectBoard(3);
    EXPECT_EQ(screen().CurrentLook(), LeaderboardScreen::Look::Loading);
    // More frames than the two used elsewhere, because answerDelay holds the answers back.
    Frames(12);
    EXPECT_EQ(screen().CurrentLook(), LeaderboardScreen::Look::Scores);
    EXPECT_EQ(Row(1, "Name"), "Levelled");
    EXPECT_FALSE(Shown("Leaderboards/Panel/Row2")) << "the gate-run answer came in late";
    // Board 0 has no scores here, so a load that succeeded would end in Empty; Failed must stay
    // distinct from it.
    service->loadsSucceed = false;
    screen().SelectBoard(0);
    Frames(6);
    EXPECT_EQ(screen().CurrentLook(), LeaderboardScreen::Look::Failed);
}

TEST_F(LeaderboardUi, WithoutASignedInServiceTheScreenSaysSo) {
    service->signInSucceeds = false;
    ToMainMenu();
    ui()->HideNotificationDialog();
    ui()->ShowLeaderboards();
    // No frame runs in between: the look is set as soon as the screen is shown.
    EXPECT_EQ(screen().CurrentLook(), LeaderboardScreen::Look::Unavailable);
    EXPECT_EQ(TextOf("Leaderboards/Panel/Status"), LeaderboardScreen::kUnavailableText);
    ui()->HideLeaderboards();
    // Drops only the game's pointer; the fixture still holds the service.
    gm()->gameService.reset();  // no service at all
    gm()->OpenLeaderboard();
    EXPECT_EQ(screen().CurrentLook(), LeaderboardScreen::Look::Unavailable);
}

// The stored best is 87. A run of 40 leaves it, 87 equals it and is not a new best, and 90
// replaces it in the text and shows the mark.
TEST_F(LeaderboardUi, TheGameOverOverlayShowsTheBestAndANewBest) {
    struct Case {
        int score;
        const char* best;
        bool newBest;
    };
    for (Case c :
         {Case{40, "BEST 87", false}, Case{87, "BEST 87", false}, Case{90, "BEST 90", true}}) {
        // Each case starts from launch with a fresh service, so the 87 is the same for all three.
        Boot();
        service = std::make_shared<ScriptedGameService>();
        service->SetLocalScore(gm()->highscoreLeaderboardId, TimeScope::AllTime,
                               LeaderboardScore{service->user.id, 87, "87", 4});
        gm()->gameService = service;
        ToGameOverOverlay(c.score);
        EXPECT_EQ(TextOf("Overlay/EndMenu/Panel/Best"), c.best) << c.score;
        EXPECT_EQ(Shown("Overlay/EndMenu/Panel/NewBest"), c.newBest) << c.score;
    }
}

// The overlay still has to appear without a service; only its two best labels stay hidden.
TEST_F(LeaderboardUi, TheGameOverOverlayShowsNoBestWithoutAService) {
    gm()->gameService.reset();
    ToGameOverOverlay(5);
    EXPECT_FALSE(Shown("Overlay/EndMenu/Panel/Best"));
    EXPECT_FALSE(Shown("Overlay/EndMenu/Panel/NewBest"));
}

}  // namespace
