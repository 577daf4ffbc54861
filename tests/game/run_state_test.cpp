// The run's state machine, clock, scores and difficulty on the real scene.
#include "GameFixture.h"
#include "engine/scene/Log.h"
#include "player/ScreenEdgeCollider.h"
#include "services/SocialSdk.h"

namespace {

// Checks how the game manager's state governs the clock, the score, the difficulty and the
// character in play. The table test enters one state, overwrites the clock with marker values,
// enters a second state and looks at what became of them. The other tests bring the scene to the
// main menu or the prerun and go on through the manager's, player's and dialogs' own calls. They
// share the scene clock and the manager's public fields, which some tests write directly to set up
// a case.
struct ClockCase {
    GameState from;
    GameState to;
    float scale, step;  // expected after UpdateState(to) from a clock at (0.5, 0.01)
};

class StateClock : public GameFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(StateClock, UpdateStateSetsTheClock) {
    const ClockCase c = GetParam();
    ToMainMenu();
    gm()->UpdateState(c.from);
    // The markers go in after the first UpdateState, which may set the clock itself, and before
    // the one under test. They differ from both full speed (1, 0.02) and frozen (0, 0), so 0.5 and
    // 0.01 in a row mean the clock was left alone.
    scene().clock().timeScale = 0.5f;
    scene().clock().fixedDeltaTime = 0.01f;
    gm()->UpdateState(c.to);
    EXPECT_FLOAT_EQ(scene().clock().timeScale, c.scale);
    EXPECT_FLOAT_EQ(scene().clock().fixedDeltaTime, c.step);
    EXPECT_EQ(gm()->CurrentGameState(), c.to);
}

// The result depends on the state being left as well as the one entered. RUNNING restores 1 and
// 0.02 after PAUSED or NOTIFICATION, but keeps the current clock after PRERUN or GAMEOVER.
// GAMEOVER itself does not freeze the clock either.
INSTANTIATE_TEST_SUITE_P(
    Table, StateClock,
    ::testing::Values(ClockCase{GameState::MAINMENU, GameState::STARTING, 1, 0.02f},
                      ClockCase{GameState::STARTING, GameState::MAINMENU, 1, 0.02f},
                      ClockCase{GameState::MAINMENU, GameState::PRERUN, 0.5f, 0.01f},
                      ClockCase{GameState::PRERUN, GameState::RUNNING, 0.5f, 0.01f},
                      ClockCase{GameState::GAMEOVER, GameState::RUNNING, 0.5f, 0.01f},
                      ClockCase{GameState::PAUSED, GameState::RUNNING, 1, 0.02f},
                      ClockCase{GameState::NOTIFICATION, GameState::RUNNING, 1, 0.02f},
                      ClockCase{GameState::RUNNING, GameState::PAUSED, 0, 0},
                      ClockCase{GameState::RUNNING, GameState::NOTIFICATION, 0, 0},
                      ClockCase{GameState::RUNNING, GameState::GAMEOVER, 0.5f, 0.01f}));

TEST_F(GameFixture, StartUpReachesTheMainMenuWithTheScreenMeasured) {
    Frames(1);
    EXPECT_EQ(player().CurrentPlayerState(), PlayerState::INVISIBLE);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::STARTING);
    ToMainMenu();
    EXPECT_EQ(player().CurrentPlayerState(), PlayerState::IDLE);
    // 540x960 with orthographic size 9: 9 * 0.5625 = 5.0625 by 9.
    EXPECT_NEAR(gm()->screenSize.x, 5.0625f, 1e-3f);
    EXPECT_NEAR(gm()->screenSize.y, 9.f, 1e-3f);
}

TEST_F(GameFixture, StartGameTwiceDoesNothingTheSecondTime) {
    ToMainMenu();
    gm()->StartGame();
    // Written between the two calls as a marker, because entering PRERUN again would overwrite it.
    gm()->GameDifficulty = 4;
    gm()->StartGame();
    EXPECT_EQ(gm()->CurrentGameState(), GameState::PRERUN);
    EXPECT_EQ(gm()->GameDifficulty, 4);  // PRERUN's reset did not run again
}

TEST_F(GameFixture, PauseDuringCastingAndContinue) {
    ToPrerun();
    player().StartCasting();
    ASSERT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    EXPECT_FLOAT_EQ(scene().clock().timeScale, 0.1f);
    // The step shrinks with the time scale, 0.02 * 0.1 = 0.002, so a fixed step still comes every
    // 0.02 seconds of real time during the slow motion.
    EXPECT_FLOAT_EQ(scene().clock().fixedDeltaTime, 0.002f);
    gm()->PauseGame();
    EXPECT_FLOAT_EQ(scene().clock().timeScale, 0.f);
    gm()->ContinueGame();
    // Continuing gives full speed and not the 0.1 from before the pause, even though the player is
    // still casting.
    EXPECT_FLOAT_EQ(scene().clock().timeScale, 1.f);
    EXPECT_FLOAT_EQ(scene().clock().fixedDeltaTime, 0.02f);
    EXPECT_EQ(player().CurrentPlayerState(), PlayerState::CASTING);
}

TEST_F(GameFixture, NotificationOutsideARunLeavesStateAndClock) {
    ToMainMenu();
    ui()->ShowNotificationDialog("Hello");
    EXPECT_EQ(gm()->CurrentGameState(), GameState::MAINMENU);
    EXPECT_FLOAT_EQ(scene().clock().timeScale, 1.f);
    // Hiding the dialog must not set RUNNING here, since showing it never left the main menu.
    ui()->HideNotificationDialog();
    EXPECT_EQ(gm()->CurrentGameState(), GameState::MAINMENU);
    gm()->StartGame();
    ui()->ShowNotificationDialog("Hello");
    // PRERUN does not count as a run yet, so the dialog leaves this state alone as well.
    EXPECT_EQ(gm()->CurrentGameState(), GameState::PRERUN);
}

TEST_F(GameFixture, EndlessDifficultyClimbsEveryTenPointsUpToSix) {
    ToPrerun();
    gm()->StartPlaying();
    // The climb needs this mode off, since it holds the level at 1.
    gm()->SuperEasyMode = false;
    std::vector<int> levels;
    for (int i = 1; i <= 60; ++i) {
        gm()->ScoreIncrement(1);
        // Sampled at every tenth point: 10 gives level 2, 20 gives 3, and so on to 6 at 50. The
        // sample at 60 is 6 again because of the cap.
        if (i % 10 == 0) levels.push_back(gm()->GameDifficulty);
    }
    EXPECT_EQ(levels, (std::vector<int>{2, 3, 4, 5, 6, 6}));
    // The cap also holds for a direct call, not just for the climb through the score.
    gm()->IncreaseDifficulty();
    EXPECT_EQ(gm()->GameDifficulty, 6);
    EXPECT_EQ(gm()->CurrentScore, 60);
}

TEST_F(GameFixture, SuperEasyModeKeepsTheLevelAtOne) {
    ToPrerun();
    gm()->StartPlaying();
    gm()->SuperEasyMode = true;
    // Thirty points would bring level 4 with the mode off. The direct call after them must not
    // raise the level either.
    for (int i = 0; i < 30; ++i) gm()->ScoreIncrement(1);
    gm()->IncreaseDifficulty();
    EXPECT_EQ(gm()->GameDifficulty, 1);
}

TEST_F(GameFixture, GateComboScoresOnePlusTwoPlusThree) {
    ToMainMenu();
    gm()->SetGameModeToGateRun();
    gm()->StartGame();
    gm()->StartPlaying();
    for (int gate = 0; gate < 3; ++gate) {
        // The count of gates in one dash is itself the score of the next gate: 1 + 2 + 3 = 6
        // points from three scoring events.
        gm()->gatesOnOneDash += 1;
        gm()->ScoreIncrement(gm()->gatesOnOneDash);
    }
    EXPECT_EQ(gm()->CurrentScore, 6);
    EXPECT_EQ(gm()->scoreIncrementCount, 3);
    // Seven more events make 3 + 7 = 10, while the score stands at 13.
    for (int i = 0; i < 7; ++i) gm()->ScoreIncrement(1);
    EXPECT_EQ(gm()->GameDifficulty, 2);  // the tenth scoring event, no cap in Gate run
}

TEST_F(GameFixture, ChangeCharacterOutsideTheTableKeepsDashPowerAndKills) {
    ToMainMenu();
    gm()->ChangeCharacter(GameCharacter::LIGHTNING, false);
    EXPECT_EQ(gm()->DashPower, 120);
    gm()->ChangeCharacter(GameCharacter::BOUNCY, false);
    EXPECT_EQ(gm()->DashPower, 100);
    EXPECT_TRUE(gm()->_bottomCollider->gameObject().CompareTag("ScreenEdge"));
    // The value 7 stands for no character in the table, so DashPower keeps the 100 that BOUNCY
    // left. The bottom collider's tag does not depend on the table and goes back from "ScreenEdge"
    // to "Bottom".
    gm()->ChangeCharacter(static_cast<GameCharacter>(7), false);
    EXPECT_EQ(gm()->DashPower, 100);
    EXPECT_TRUE(gm()->_bottomCollider->gameObject().CompareTag("Bottom"));
}

TEST_F(GameFixture, GateRunAlwaysPlaysTheNormalPlankton) {
    ToMainMenu();
    // Starts as a free try, so that choosing Gate run has both a character and a try flag to
    // clear.
    gm()->ChangeCharacter(GameCharacter::LIGHTNING, true);
    gm()->SetGameModeToGateRun();
    EXPECT_EQ(gm()->CurrentCharacter, GameCharacter::NORMAL);
    EXPECT_FALSE(gm()->characterTry);
}

TEST_F(GameFixture, SavingDuringAFreeTryStoresTheCharacterFromBefore) {
    ToMainMenu();
    gm()->ChangeCharacter(GameCharacter::BOUNCY, true);
    // The record for saving must not hold the tried character, or the free try would become
    // permanent. RestartGame then ends the try in the game itself.
    EXPECT_EQ(gm()->MakeGameData().CurrentCharacter, GameCharacter::NORMAL);
    gm()->RestartGame();
    EXPECT_EQ(gm()->CurrentCharacter, GameCharacter::NORMAL);
}

TEST_F(GameFixture, ContinueOutsidePauseSetsRunningWithoutTouchingTheClock) {
    ToPrerun();
    // Stands in for slow motion in PRERUN. ContinueGame changes the state, but only leaving a
    // frozen state restores the clock.
    scene().clock().timeScale = 0.1f;
    gm()->ContinueGame();
    EXPECT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    EXPECT_FLOAT_EQ(scene().clock().timeScale, 0.1f);
}

}  // namespace

namespace {

TEST_F(GameFixture, EveryCreationAndResumeRecordsAnAppActivation) {
    // Clears the activation of the game the fixture has already started, so that the Boot below
    // counts as the first. The log capture also has to exist before that Boot to catch its line.
    SocialSdk::Reset();
    engine::LogCapture log;
    Boot();
    EXPECT_TRUE(log.Contains("[GameManager]: Social SDK initialised on creation."));
    EXPECT_EQ(SocialSdk::Activations(), 1);
    scene().SetApplicationPaused(true);
    Frames(1);
    EXPECT_EQ(SocialSdk::Activations(), 1);  // pausing the app records nothing
    scene().SetApplicationPaused(false);
    Frames(1);
    EXPECT_TRUE(log.Contains("[GameManager]: App activated on resume."));
    EXPECT_EQ(SocialSdk::Activations(), 2);
}

}  // namespace
