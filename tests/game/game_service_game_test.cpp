// The game on its game service: the sign-in at start-up (the local user's line, the four
// board handles, the challenge level the service keeps, the failure dialog, the challenges
// set up last either way), the reports at game over and level-up, today's gate-run scores
// with their names, and the store review once per build version.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "GameFixture.h"
#include "core/SaveFiles.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Log.h"
#include "engine/ui/Text.h"
#include "progression/BadgesManager.h"
#include "progression/ChallengeManager.h"
#include "services/ScriptedGameService.h"

namespace {

// Runs the booted game against a scripted service put in place of its own, so a test decides
// whether the sign-in succeeds, how long answers take and which challenge level the service holds,
// then checks the requests it recorded and the game's state. Start hands signIn, delay and
// serviceLevel to a new service, so a test changes them first and then calls Start again. The
// service's counters begin afresh with it, while dataDir and log outlive a start, so progress and
// log counts carry over. Answers come as frames run, hence the frames stepped between a request
// and its check.
class GameServiceGame : public GameFixture {
protected:
    void SetUp() override {
        dataDir = engine::Paths::MakeTempDir("nerivo-gs-game-");
        ASSERT_FALSE(dataDir.empty());
        Start();
    }
    void TearDown() override {
        // The game is destroyed before its folder is removed, so it cannot still be using the
        // files.
        sim.reset();
        std::filesystem::remove_all(dataDir);
    }
    // Boots the game on a fresh scripted service (answers not yet delivered).
    void Start() {
        // The managers are reached through static Instance() calls, so the old game has to be gone
        // before the next one boots.
        sim.reset();
        Boot();
        // Made after Boot because the board id is read from the booted game. The sign-in runs in
        // later frames, so it already meets this service.
        service = std::make_shared<ScriptedGameService>();
        service->SetLocalScore(gm()->challengeLevelLeaderboardId, TimeScope::AllTime, serviceLevel);
        service->signInSucceeds = signIn;
        service->answerDelay = delay;
        gm()->gameService = service;
    }
    void SaveProgress(const GameData& d) { SaveFiles(dataDir).SaveGameData(d); }
    ChallengeManager& challenges() { return *ChallengeManager::Instance(); }
    // The dialog has to be active and carry exactly this text, so another message does not count.
    // A missing dialog or text object reads as not shown.
    bool DialogShows(const std::string& text) {
        return ui()->_notificationDialog && ui()->_notificationDialog->ActiveSelf() &&
               ui()->_notificationText && ui()->_notificationText->text == text;
    }

    std::shared_ptr<ScriptedGameService> service;
    // The player's entry on the challenge level board at the next Start; empty means the service
    // keeps none.
    std::optional<LeaderboardScore> serviceLevel;
    bool signIn = true;
    int delay = 0;
    engine::LogCapture log;
};

TEST_F(GameServiceGame, SignInWritesTheUserMakesTheHandlesInOrderAndSetsUpTheChallengesLast) {
    delay = 20;  // a slow service: the challenges wait for its answer
    // SetUp has already started a game with no delay; only a new start takes the 20. After 10
    // frames the sign-in is asked but unanswered, and after 25 in all its results are there.
    Start();
    Frames(10);
    EXPECT_EQ(service->activations, 1);
    EXPECT_EQ(service->signIns, 1);
    EXPECT_TRUE(challenges().activeChallenges.empty()) << "set up before the sign-in ended";
    EXPECT_FALSE(gm()->highscoreLeaderboard);
    Frames(15);
    EXPECT_TRUE(
        log.Contains("Username: Scripted Player\nUser ID: scripted-player\nIsUnderage: False"));
    // An assertion rather than an expectation, because the lines below dereference the four
    // handles.
    ASSERT_TRUE(gm()->highscoreLeaderboard && gm()->turtlesLeaderboard &&
                gm()->gateRunLeaderboard && gm()->challengeLevelLeaderboard);
    EXPECT_EQ(gm()->highscoreLeaderboard->id, gm()->highscoreLeaderboardId);
    EXPECT_EQ(gm()->turtlesLeaderboard->id, gm()->turtlesLeaderboardId);
    EXPECT_EQ(gm()->gateRunLeaderboard->id, gm()->gateRunLeaderboardId);
    EXPECT_EQ(gm()->challengeLevelLeaderboard->id, gm()->challengeLevelLeaderboardId);
    EXPECT_EQ(challenges().activeChallenges.size(), 3u);
    EXPECT_FALSE(DialogShows(GameManager::kSignInFailed));
}

TEST_F(GameServiceGame, AFailedSignInShowsTheDialogOnceAndTheGameGoesOn) {
    signIn = false;
    Start();
    ToMainMenu();
    EXPECT_TRUE(DialogShows(GameManager::kSignInFailed));
    EXPECT_EQ(challenges().activeChallenges.size(), 3u) << "the challenges are set up all the same";
    EXPECT_FALSE(gm()->highscoreLeaderboard);
    ui()->HideNotificationDialog();
    Seconds(2);
    EXPECT_FALSE(DialogShows(GameManager::kSignInFailed)) << "shown once";
    gm()->StartGame();
    gm()->StartPlaying();
    // A run is still playable to its end without a sign-in: the reports fail with a log line, and
    // today's score reads as absent.
    gm()->ScoreIncrement(4);
    gm()->GameOver();
    Frames(2);
    EXPECT_TRUE(log.Contains("Failed to report score"));
    EXPECT_EQ(gm()->GetPlayerTodayScore(), std::nullopt);
    gm()->DisplayTopTodayScores(false);  // no handles: nothing is loaded, nothing breaks
    Frames(2);
    EXPECT_FALSE(gm()->lastTodayScores);
}

TEST_F(GameServiceGame, TheChallengeLevelKeptOnTheServiceComesBackWhenHigher) {
    struct Case {
        int inFile;  // 0: no progress file (lost)
        std::optional<int64_t> onService;
        int expected;
    };
    // The higher level wins: 4 in the file against 9 on the service gives 9, while 5 against 3
    // stays 5. With neither, the player starts at 1.
    for (Case c : {Case{0, 7, 7}, Case{5, 3, 5}, Case{4, 9, 9}, Case{0, std::nullopt, 1}}) {
        // Without this, the progress file of the case before would still be there for a case that
        // means it to be lost.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        if (c.inFile) {
            GameData d;
            d.Badges = BadgesManager::Instance()->CreateEmptyBadges();
            // Unfinished at 80 of 90, and three of them, so that the record reads as a returning
            // player's and its level counts.
            const Challenge row{
                ChallengeType::BOUNCE_TOTAL, "Bounce 90 times.", 80, 90, false, false};
            d.Challenges = ChallengeData{c.inFile, 0.f, {row, row, row}, {}};
            SaveProgress(d);
        }
        // The member outlives a case: the last one, with nothing on the service, would otherwise
        // inherit the 9 before it.
        serviceLevel.reset();
        if (c.onService) serviceLevel = LeaderboardScore{"scripted-player", *c.onService, "", 1};
        Start();
        Frames(5);
        EXPECT_EQ(challenges().currentChallengeLevel, c.expected)
            << "file " << c.inFile << ", service " << c.onService.value_or(-1);
    }
}

TEST_F(GameServiceGame, EveryGameOverReportsTheRunAndTheTurtlesARevivedRunReportsAgain) {
    ToPrerun();
    gm()->StartPlaying();
    gm()->ScoreIncrement(12);
    // The turtles report takes its value from this badge, not from the run, so the total is set
    // here before the game over.
    for (Badge& b : gm()->Badges)
        if (b.Type == BadgeType::TOTALTURTLES) b.Current = 31;
    gm()->GameOver();
    // Reviving keeps the score, so the second game over reports 12 + 8 = 20. With two reports at
    // each game over, four are recorded.
    gm()->RevivePlayer();
    gm()->ScoreIncrement(8);
    gm()->GameOver();
    Frames(1);
    ASSERT_EQ(service->reports.size(), 4u);
    EXPECT_EQ(service->reports[0].boardId, gm()->highscoreLeaderboardId);
    EXPECT_EQ(service->reports[0].score, 12);
    EXPECT_EQ(service->reports[1].boardId, gm()->turtlesLeaderboardId);
    EXPECT_EQ(service->reports[1].score, 31);
    EXPECT_EQ(service->reports[2].score, 20);
    EXPECT_EQ(log.Count("Reported score successfully"), 4);

    // Emptied so the indexes below start at 0 again. The log is not emptied, but no report has
    // failed before this point, so the count of 2 belongs to this run alone.
    service->reports.clear();
    service->reportsSucceed = false;
    gm()->SetGameModeToGateRun();
    gm()->StartPlaying();
    // The new run counts from zero: 6 is reported, not 26, and to the gate-run board.
    gm()->ScoreIncrement(6);
    gm()->GameOver();
    Frames(1);
    ASSERT_EQ(service->reports.size(), 2u);
    EXPECT_EQ(service->reports[0].boardId, gm()->gateRunLeaderboardId);
    EXPECT_EQ(service->reports[0].score, 6);
    EXPECT_EQ(log.Count("Failed to report score"), 2);

    service->reports.clear();
    challenges().currentChallengeLevel = 8;
    gm()->ReportChallengeLevelLeaderboardScore();
    ASSERT_EQ(service->reports.size(), 1u);
    EXPECT_EQ(service->reports[0].boardId, gm()->challengeLevelLeaderboardId);
    EXPECT_EQ(service->reports[0].score, 8);
}

TEST_F(GameServiceGame, AReportAnsweredWhileTheNextRunPlaysReadsTheBestOnlyWhenThatRunStops) {
    delay = 3;
    Start();
    ToPrerun();
    Frames(5);  // the sign-in's answers
    // Placed on the service only after the sign-in's answers, so the game can learn of the 12 only
    // through a later read.
    service->SetLocalScore(gm()->highscoreLeaderboardId, TimeScope::AllTime,
                           LeaderboardScore{"scripted-player", 12, "12", 1});
    gm()->StartPlaying();
    gm()->ScoreIncrement(12);
    gm()->GameOver();
    // The player is off again before the report's answer comes.
    gm()->RestartGame();
    gm()->StartPlaying();
    // Start-up may have read boards already, so the checks compare against this count rather than
    // against zero.
    const int loads = service->loads;
    // Six frames outlast the delay of 3: the report's answer arrives during the run, and the read
    // it calls for has to wait.
    Frames(6);
    EXPECT_EQ(service->loads, loads) << "a board read in the frames of a run";
    gm()->PauseGame();
    // The pause releases the waiting read within the call itself, and only one. The six frames
    // after it bring the answer while the game is still paused.
    EXPECT_EQ(service->loads, loads + 1);
    Frames(6);
    gm()->ContinueGame();
    gm()->GameOver();
    Frames(1);
    EXPECT_EQ(gm()->BestBeforeRun(), 0);  // taken when this run began
    // The best read at the pause is what the next run starts from.
    gm()->RestartGame();
    gm()->StartPlaying();
    EXPECT_EQ(gm()->BestBeforeRun(), 12);
}

// Today's five best: the names follow the scores by place, the player's own entry comes
// with them.
TEST_F(GameServiceGame, TodayScoresComeWithTheNamesOfTheProfilesInTheirPlaces) {
    const std::string board = gm()->gateRunLeaderboardId;
    service->SetScores(board, TimeScope::Today,
                       {{"a", 30, "30", 1}, {"b", 20, "20", 2}, {"c", 10, "10", 3}});
    service->SetLocalScore(board, TimeScope::Today, LeaderboardScore{"me", 4, "4", 12});
    service->names = {{"a", "Ann"}, {"b", "Bob"}, {"c", "Cid"}};
    // Lets the sign-in finish first, since loading scores needs the board handles it makes.
    Frames(2);
    struct Case {
        const char* what;
        std::function<void(std::vector<UserProfile>&)> reorder;
        std::vector<std::string> names;
    };
    // A name is used only if the profile at the same index belongs to the score's user. Reversed,
    // c, b, a meet a, b, c and only Bob fits; with a missing, b and c each stand one place too
    // early and no name fits.
    const Case cases[] = {
        {"in order", {}, {"Ann", "Bob", "Cid"}},
        {"reversed", [](auto& p) { std::reverse(p.begin(), p.end()); }, {"", "Bob", ""}},
        {"one missing", [](auto& p) { p.erase(p.begin()); }, {"", "", ""}},
    };
    for (const Case& c : cases) {
        service->reorderProfiles = c.reorder;
        // Cleared so that the checks after the frames can only see what this case loaded.
        gm()->lastTodayScores.reset();
        gm()->DisplayTopTodayScores(false);
        EXPECT_FALSE(gm()->lastTodayScores) << "shown inside the call";
        Frames(2);
        ASSERT_TRUE(gm()->lastTodayScores) << c.what;
        EXPECT_EQ(gm()->lastTodayScores->scores.size(), 3u);
        EXPECT_EQ(gm()->lastTodayScores->userNames, c.names) << c.what;
        ASSERT_TRUE(gm()->lastTodayScores->playerScore);
        EXPECT_EQ(gm()->lastTodayScores->playerScore->rank, 12);
    }
    // Profiles are asked for in score order, and the range asks for five places although the board
    // holds three.
    EXPECT_EQ(service->profileRequests.back(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(gm()->gateRunLeaderboard->range.count, 5);

    service->loadsSucceed = false;  // a failed load leaves the panel loading
    gm()->lastTodayScores.reset();
    gm()->DisplayTopTodayScores(true);
    Frames(2);
    EXPECT_FALSE(gm()->lastTodayScores);
}

TEST_F(GameServiceGame, TheStoreReviewIsAskedOncePerBuildVersionOverSeveralStarts) {
    GameData d;
    d.Badges = BadgesManager::Instance()->CreateEmptyBadges();
    for (Badge& b : d.Badges)
        if (b.Type == BadgeType::TIMEPLAYED) b.Current = 10;  // not yet more than ten minutes
    SaveProgress(d);
    const char* line = "[GameManager]: Requesting store review.";
    // Two returns to the menu in one start, so a request repeated within the same session would
    // show in the count.
    auto backToMenuTwice = [&] {
        ToMainMenu();
        gm()->BackToMainMenu();
        gm()->BackToMainMenu();
    };
    Start();
    backToMenuTwice();
    EXPECT_EQ(log.Count(line), 0);
    for (Badge& b : gm()->Badges)
        if (b.Type == BadgeType::TIMEPLAYED) b.Current = 11;
    // Saved so that the starts below load the 11 minutes from the file. They return to the menu
    // six times in all, and the log, which outlives them, may hold one request.
    gm()->SaveGameData();
    for (int start = 0; start < 3; ++start) {
        Start();
        backToMenuTwice();
    }
    EXPECT_EQ(log.Count(line), 1);
    EXPECT_EQ(gm()->SavedBuildVersion, gm()->BuildVersionText());
    // A new build asks once more.
    Start();
    // Now differs from the version saved with the progress, which is what allows another request;
    // the second return to the menu adds none.
    gm()->_buildVersion = "v9.9";
    backToMenuTwice();
    EXPECT_EQ(log.Count(line), 2);
}

TEST_F(GameServiceGame, OpenLeaderboardShowsTheServicesScreen) {
    Frames(2);
    gm()->OpenLeaderboard();
    EXPECT_EQ(service->screensShown, 1);
}

}  // namespace
