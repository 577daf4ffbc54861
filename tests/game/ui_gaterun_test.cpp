// The screens before a gate run: the help panel shown by itself before the first gate run
// and then through its button, today's scores panel at the title's fade-out and through its
// button (loading, empty and filled looks, the user's own row), and the panel's operations
// with given score lists.
#include <optional>

#include "core/SaveFiles.h"
#include "engine/platform/Paths.h"
#include "ui/GateRunScoreHandler.h"
#include "ui_fixture.h"

namespace {

LeaderboardScore Entry(const char* id, int rank, const char* value) {
    return {id, 0, value, rank};
}

class GateRunUi : public UiFixture {
protected:
    void StartGateRun() {
        ToMainMenu();
        ASSERT_TRUE(Click("GateRunButton"));
        ASSERT_TRUE(Click("StartButton"));
        ASSERT_TRUE(RunUntilState(GameState::PRERUN, 1.5));
    }
    bool Buttons() { return Shown("GateRunHelpButton") && Shown("GateRunResultsButton"); }
    GateRunScoreHandler& panel() { return *ui()->_gateRunScores; }
    bool Row(int k) { return panel().Players[static_cast<size_t>(k - 1)]->ActiveInHierarchy(); }
    std::string Name(int k) { return panel().Names[static_cast<size_t>(k - 1)]->text; }
};

TEST_F(GateRunUi, TheFirstGateRunOpensTheHelpAloneAndClosingItStoresThatItWasSeen) {
    StartGateRun();
    EXPECT_TRUE(gm()->isGateRunTutorialActive);
    EXPECT_TRUE(Shown("GateRunInfo"));
    EXPECT_FALSE(Shown("GateRunScores"));  // the scores wait for a later gate run
    EXPECT_FALSE(Buttons());
    TapWater();  // the panel holds back taps meant for the water
    EXPECT_EQ(gm()->CurrentGameState(), GameState::PRERUN);
    Seconds(0.5);  // the panel's pop
    ASSERT_TRUE(Click("GateRunInfoCloseButton"));
    EXPECT_FALSE(Shown("GateRunInfo"));
    EXPECT_TRUE(Buttons());
    EXPECT_TRUE(ui()->_tutorial->_tutorialAnimator->IsPlaying("TutorialFadeIn"));
    EXPECT_FALSE(gm()->isGateRunTutorialActive);
    auto saved = SaveFiles(engine::Paths::PersistentDataPath()).LoadGameData();
    ASSERT_EQ(saved.status, SaveFiles::Status::Loaded);
    EXPECT_FALSE(saved.record.IsGateRunTutorialActive);
    // Later only through its button.
    Seconds(0.5);
    ASSERT_TRUE(Click("GateRunHelpButton"));
    EXPECT_TRUE(Shown("GateRunInfo"));
    EXPECT_FALSE(Buttons());
    Seconds(0.5);
    ASSERT_TRUE(Click("GateRunInfoCloseButton"));
    EXPECT_TRUE(Buttons());
    // The first cast puts the buttons away for the run.
    TapWater();
    EXPECT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    EXPECT_FALSE(Buttons());
}

TEST_F(GateRunUi, TodaysScoresOpenAtTheTitlesFadeOutAndNeverStayLoading) {
    ToMainMenu();
    gm()->isGateRunTutorialActive = false;
    EXPECT_TRUE(gm()->shouldDisplayGateRunResults);  // once per app start
    ASSERT_TRUE(Click("GateRunButton"));
    ASSERT_TRUE(Click("StartButton"));
    ASSERT_TRUE(RunUntil([&] { return Shown("GateRunScores"); }, 1.5));
    EXPECT_EQ(gm()->CurrentGameState(), GameState::PRERUN);
    EXPECT_FALSE(Buttons());
    // No board to ask: a frame later the empty look.
    ASSERT_TRUE(RunUntil([&] { return Shown("GateRunScores/Panel/NoScoreText"); }, 0.2));
    EXPECT_FALSE(Shown("GateRunScores/Panel/LoadingScoreText"));
    EXPECT_FALSE(Row(1));
    Seconds(0.5);
    ASSERT_TRUE(Click("GateRunScoresCloseButton"));
    EXPECT_FALSE(Shown("GateRunScores"));
    EXPECT_FALSE(gm()->shouldDisplayGateRunResults);
    EXPECT_TRUE(Buttons());
    // The results button opens it again, the hint fading out meanwhile.
    Seconds(0.5);
    ASSERT_TRUE(Click("GateRunResultsButton"));
    EXPECT_TRUE(Shown("GateRunScores"));
    EXPECT_TRUE(ui()->_tutorial->_tutorialAnimator->IsPlaying("TutorialFadeOut"));
    EXPECT_FALSE(Buttons());
    ASSERT_TRUE(RunUntil([&] { return Shown("GateRunScores/Panel/NoScoreText"); }, 0.2));
}

TEST_F(GateRunUi, AGateRunScoreReportedTodayComesBackAsTheUsersRow) {
    ToMainMenu();
    gm()->isGateRunTutorialActive = false;
    gm()->shouldDisplayGateRunResults = false;
    ASSERT_TRUE(Click("GateRunButton"));
    ASSERT_TRUE(Click("StartButton"));
    ASSERT_TRUE(RunUntilState(GameState::PRERUN, 1.5));
    TapWater();
    ASSERT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    gm()->ScoreIncrement(4);
    gm()->GameOver();  // reports the run to the gate-run board
    Frames(5);
    gm()->DisplayTopTodayScores(true);
    ASSERT_TRUE(RunUntil([&] { return Row(1); }, 1.0));
    EXPECT_EQ(Name(1), GateRunScoreHandler::kYou);
    EXPECT_EQ(panel().Scores[0]->text, "4");
    EXPECT_FALSE(Row(2));
    EXPECT_FALSE(Shown("GateRunScores/Panel/PlayerYou"));
}

TEST_F(GateRunUi, AScoresAnswerAfterThePanelClosedDoesNotOpenItAgain) {
    ToMainMenu();
    ui()->ShowGateRunScoresLoadingScreen(false);
    ui()->HideGateRunScores();
    ui()->ShowGateRunScores({Entry("a", 1, "40")}, std::nullopt, {"Ann"});
    EXPECT_FALSE(Shown("GateRunScores"));
}

TEST_F(GateRunUi, ThreeScoresShowThreeRowsWithTheUsersOwnAsYou) {
    ToMainMenu();
    ui()->ShowGateRunScoresLoadingScreen(false);
    EXPECT_TRUE(Shown("GateRunScores/Panel/LoadingScoreText"));
    const std::vector<LeaderboardScore> three{Entry("a", 1, "40"), Entry("me", 2, "31"),
                                              Entry("c", 3, "9")};
    ui()->ShowGateRunScores(three, Entry("me", 2, "31"), {"Ann", "Me", "Cy"});
    EXPECT_TRUE(Row(1) && Row(2) && Row(3));
    EXPECT_FALSE(Row(4) || Row(5));
    EXPECT_EQ(Name(1), "Ann");
    EXPECT_EQ(Name(2), GateRunScoreHandler::kYou);
    EXPECT_EQ(Name(3), "Cy");
    EXPECT_EQ(panel().Scores[2]->text, "9");
    EXPECT_FALSE(Shown("GateRunScores/Panel/LoadingScoreText"));
    EXPECT_FALSE(Shown("GateRunScores/Panel/NoScoreText"));
    EXPECT_FALSE(Shown("GateRunScores/Panel/PlayerYou"));  // among the five already
}

TEST_F(GateRunUi, TheUsersRankBelowTheFiveAndTheOtherCasesOfTheOwnRow) {
    ToMainMenu();
    ui()->ShowGateRunScoresLoadingScreen(false);
    std::vector<LeaderboardScore> five;
    for (int i = 1; i <= 5; ++i)
        five.push_back(Entry(std::to_string(i).c_str(), i, std::to_string(100 - i).c_str()));
    ui()->ShowGateRunScores(five, Entry("me", 12, "7"), {"1", "2", "3", "4", "5"});
    EXPECT_TRUE(Row(5));
    EXPECT_TRUE(Shown("GateRunScores/Panel/PlayerYou"));
    EXPECT_EQ(panel().YouPos->text, "12.");
    EXPECT_EQ(panel().YouScore->text, "7");
    // No own entry: no row is the user's and no extra row.
    ui()->ShowGateRunScores(five, std::nullopt, {"1", "2", "3", "4", "5"});
    EXPECT_FALSE(Shown("GateRunScores/Panel/PlayerYou"));
    EXPECT_EQ(Name(1), "1");
    // The handler's own rule: -1 hides the row.
    panel().UpdatePlayerScore(12, "7");
    panel().UpdatePlayerScore(-1, "");
    EXPECT_FALSE(Shown("GateRunScores/Panel/PlayerYou"));
    // Fewer names than scores (profiles that did not load): blank names, nothing else.
    ui()->ShowGateRunScores(five, std::nullopt, {"1"});
    EXPECT_EQ(Name(1), "1");
    EXPECT_EQ(Name(2), "");
    EXPECT_TRUE(Row(5));
    // An empty list after a full one: the empty look, every row hidden.
    ui()->ShowGateRunScores({}, std::nullopt, {});
    EXPECT_TRUE(Shown("GateRunScores/Panel/NoScoreText"));
    EXPECT_FALSE(Row(1));
}

}  // namespace
