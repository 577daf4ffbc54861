// A run through the screens: the mode and the start button, the tutorial hint, the HUD from
// the first cast, the score's pop, and the pause overlay with its confirmation.
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/GameMenu.h"
#include "ui/MainMenu.h"
#include "ui/TutorialUI.h"
#include "ui_fixture.h"

namespace {

TEST_F(UiFixture, StartButtonLeavesTheMenuForAnEndlessRunWithTheHint) {
    ToMainMenu();
    ASSERT_TRUE(Click("GateRunButton"));
    EXPECT_FALSE(gm()->isPlayingEndless);
    ASSERT_TRUE(Click("EndlessButton"));  // the choice can be changed until start
    EXPECT_TRUE(gm()->isPlayingEndless);
    ASSERT_TRUE(Click("StartButton"));
    // A second press while the title fades out starts nothing more.
    EXPECT_FALSE(Click("StartButton"));
    EXPECT_EQ(gm()->CurrentGameState(), GameState::MAINMENU);
    ASSERT_TRUE(RunUntilState(GameState::PRERUN, 1));
    EXPECT_FALSE(Shown("MainMenu"));
    EXPECT_FALSE(Shown("MainMenu/StartButton"));
    // The hint fades in and then loops its demonstration, which matches the drag option.
    auto* hint = ui()->_tutorial->_tutorialAnimator;
    EXPECT_TRUE(hint->IsPlaying("TutorialFadeIn"));
    Seconds(0.6);
    EXPECT_TRUE(hint->IsPlaying(gm()->isDragInverted ? "TutorialPlay" : "TutorialPlayForward"));
    EXPECT_EQ(TextOf("Tutorial/Hint"),
              gm()->isDragInverted ? TutorialUI::kInvertedHint : TutorialUI::kForwardHint);
    Seconds(3);
    EXPECT_TRUE(hint->IsPlaying());  // it loops until the first cast
    EXPECT_FALSE(Shown("Overlay/GameMenu"));
}

TEST_F(UiFixture, TheTitleBubblesFadeWithTheTitleAndNoneShowInTheRun) {
    ToMainMenu();
    Seconds(1);
    engine::ParticleSystem& bubbles = *ui()->_mainMenu->_titleParticles;
    ASSERT_GT(bubbles.ParticleCount(), 0);
    EXPECT_FLOAT_EQ(bubbles.tint.a, 1.f);
    ASSERT_TRUE(Click("EndlessButton"));
    ASSERT_TRUE(Click("StartButton"));
    Seconds(0.2);  // halfway through the fade-out
    EXPECT_GT(bubbles.tint.a, 0.f);
    EXPECT_LT(bubbles.tint.a, 1.f);
    ASSERT_TRUE(RunUntilState(GameState::PRERUN, 2));
    Frames(1);
    // Bubbles of the title may still be alive, but none is drawn over the run.
    EXPECT_EQ(bubbles.tint.a, 0.f);
}

TEST_F(UiFixture, TheFirstCastStartsTheRunWithTheHud) {
    StartEndless();
    gm()->CurrentScore = 7;  // left from an earlier run
    TapWater();
    EXPECT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    EXPECT_TRUE(ui()->_tutorial->_tutorialAnimator->IsPlaying("TutorialFadeOut"));
    EXPECT_TRUE(Shown("Overlay/GameMenu"));
    EXPECT_EQ(TextOf("Overlay/GameMenu/Score"), "0");
    EXPECT_TRUE(Shown("Overlay/GameMenu/Turtles"));
    EXPECT_EQ(TextOf("Overlay/GameMenu/Turtles/Count"), "0");
    EXPECT_TRUE(Overlay().IsInState("GameMenuFadeIn"));

    // A point: the score pops and shows the run's score.
    gm()->ScoreIncrement(1);
    ui()->GameMenuIncrementScore();
    Frames(1);
    EXPECT_EQ(TextOf("Overlay/GameMenu/Score"), std::to_string(gm()->CurrentScore));
    EXPECT_TRUE(ui()->_gameMenu->_scoreAnimation->IsPlaying("ScoreIncrement"));
    // A turtle.
    gm()->CurrentTurtlesIncrement();
    ui()->GameMenuIncrementTurtles();
    EXPECT_EQ(TextOf("Overlay/GameMenu/Turtles/Count"), "1");
}

TEST_F(UiFixture, ScorePointsFasterThanThePopStillShowTheLastScore) {
    StartRunning();
    for (int i = 0; i < 5; ++i) {
        gm()->ScoreIncrement(1);
        ui()->GameMenuIncrementScore();
        Frames(1);
    }
    Seconds(0.5);
    EXPECT_EQ(TextOf("Overlay/GameMenu/Score"), std::to_string(gm()->CurrentScore));
}

TEST_F(UiFixture, TheTurtleCounterIsHiddenInGateRun) {
    ToMainMenu();
    ASSERT_TRUE(Click("GateRunButton"));
    gm()->isGateRunTutorialActive = false;
    gm()->shouldDisplayGateRunResults = false;
    ASSERT_TRUE(Click("StartButton"));
    ASSERT_TRUE(RunUntilState(GameState::PRERUN, 1));
    TapWater();
    ASSERT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    EXPECT_TRUE(Shown("Overlay/GameMenu"));
    EXPECT_FALSE(Shown("Overlay/GameMenu/Turtles"));
}

class PauseFixture : public UiFixture {
protected:
    void Pause() {
        StartRunning();
        ASSERT_TRUE(Click("PauseButton"));
        EXPECT_EQ(gm()->CurrentGameState(), GameState::PAUSED);
        EXPECT_FLOAT_EQ(scene().clock().timeScale, 0.f);
        EXPECT_TRUE(Shown("Overlay/PauseMenu"));
        // The overlay fades in on real time although the game stands still, then listens to
        // the confirmation.
        ASSERT_TRUE(RunUntil([&] { return dialog().IsSubscribed(ui()->_pauseMenu); }, 1));
    }
    ConfirmationDialog& dialog() { return *ui()->_confirmDialog; }
};

TEST_F(PauseFixture, PauseShowsTheChallengesAndContinueResumes) {
    Pause();
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<size_t>(i);
        EXPECT_EQ(ui()->_pauseMenu->_challengeDescriptions[k]->text,
                  challenges().GetChallengeDescriptionForUI(challenges().activeChallenges[k]));
    }
    ASSERT_TRUE(Click("ContinueButton"));
    EXPECT_EQ(gm()->CurrentGameState(), GameState::PAUSED);  // until the fade-out ends
    ASSERT_TRUE(RunUntilState(GameState::RUNNING, 1));
    EXPECT_FALSE(Shown("Overlay/PauseMenu"));
    EXPECT_FALSE(dialog().IsSubscribed(ui()->_pauseMenu));
    EXPECT_FLOAT_EQ(scene().clock().timeScale, 1.f);
    // Pausing again works the same.
    ASSERT_TRUE(Click("PauseButton"));
    EXPECT_EQ(gm()->CurrentGameState(), GameState::PAUSED);
}

TEST_F(PauseFixture, ANoInTheConfirmationLeavesTheRunPaused) {
    Pause();
    ASSERT_TRUE(Click("PauseMenuButton"));
    EXPECT_TRUE(Shown("ConfirmDialog"));
    EXPECT_EQ(TextOf("ConfirmDialog/Panel/Text"), PauseMenu::kConfirmText);
    // The dialog holds back taps meant for the overlay below.
    Seconds(0.3);
    ASSERT_TRUE(Click("NoButton"));
    EXPECT_FALSE(Shown("ConfirmDialog"));
    Seconds(1);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::PAUSED);
    EXPECT_TRUE(Shown("Overlay/PauseMenu"));
    EXPECT_TRUE(dialog().IsSubscribed(ui()->_pauseMenu));
}

TEST_F(PauseFixture, AYesReturnsToTheMenuAndDropsOneRunProgress) {
    Pause();
    ASSERT_EQ(challenges().activeChallenges.size(), 3u);
    challenges().activeChallenges[0] = {ChallengeType::BOUNCE_ONERUN, "Bounce", 4, 30, true, false};
    challenges().activeChallenges[1] = {
        ChallengeType::BOUNCE_TOTAL, "Bounce", 4, 300, false, false};
    ASSERT_TRUE(Click("PauseMenuButton"));
    ASSERT_TRUE(Click("YesButton"));
    EXPECT_FALSE(Shown("ConfirmDialog"));
    EXPECT_FALSE(dialog().IsSubscribed(ui()->_pauseMenu));
    EXPECT_EQ(challenges().activeChallenges[0].CurrentValue, 0);  // one-run progress dropped
    EXPECT_EQ(challenges().activeChallenges[1].CurrentValue, 4);
    EXPECT_TRUE(Shown("MainMenu"));
    // Full black first (STARTING, the run's screens gone), then the main menu.
    ASSERT_TRUE(RunUntilState(GameState::STARTING, 1));
    EXPECT_FALSE(Shown("Overlay/PauseMenu"));
    EXPECT_FALSE(Shown("Overlay/GameMenu"));
    EXPECT_FLOAT_EQ(scene().clock().timeScale, 1.f);
    ASSERT_TRUE(RunUntilState(GameState::MAINMENU, 2));
    // And it stays there: the end of the black screen's fade does not replay the splash.
    Seconds(3);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::MAINMENU);
    EXPECT_FALSE(ui()->_splashScreen->_splashScreenAnimator->IsPlaying());
    EXPECT_TRUE(Click("StartButton"));
}

TEST_F(PauseFixture, OnceContinuePressedTheOverlayTakesNoMorePresses) {
    Pause();
    ASSERT_TRUE(Click("ContinueButton"));
    // The main-menu button of the fading overlay would open a question nobody answers.
    EXPECT_FALSE(Click("PauseMenuButton"));
    EXPECT_FALSE(Shown("ConfirmDialog"));
    ASSERT_TRUE(RunUntilState(GameState::RUNNING, 1));
    // The next pause takes presses again.
    ASSERT_TRUE(Click("PauseButton"));
    Seconds(0.4);
    EXPECT_TRUE(Click("PauseMenuButton"));
}

TEST_F(PauseFixture, APauseDuringTheHudsEntranceLeavesTheHudWhole) {
    StartRunning();
    Frames(3);  // the HUD is fading in
    ASSERT_TRUE(Click("PauseButton"));
    Seconds(0.5);
    ASSERT_TRUE(Click("ContinueButton"));
    ASSERT_TRUE(RunUntilState(GameState::RUNNING, 1));
    auto* group = UI("Overlay/GameMenu")->GetComponent<engine::ui::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
}

TEST_F(UiFixture, PauseOutsideARunDoesNothing) {
    ToMainMenu();
    ui()->PauseMenuFadeIn();
    EXPECT_FALSE(Shown("Overlay/PauseMenu"));
    EXPECT_EQ(gm()->CurrentGameState(), GameState::MAINMENU);
    Click("StartButton");
    ASSERT_TRUE(RunUntilState(GameState::PRERUN, 1));
    ui()->PauseMenuFadeIn();
    EXPECT_FALSE(Shown("Overlay/PauseMenu"));
}

}  // namespace
