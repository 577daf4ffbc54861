// After a death: the extra life, the revive offer (its countdown, taps, the video that is not
// there), the challenges menu or the game-over overlay, play again and the way back to the menu.
#include <stdexcept>
#include <string>
#include <vector>

#include "services/RewardedAdsHandler.h"
#include "services/ScriptedAdSdk.h"
#include "ui/ChallengesScreen.h"
#include "ui_fixture.h"

namespace {

class DeathFixture : public UiFixture {
protected:
    // Dies twice: the extra life brings the plankton back, then the revive offer shows.
    void ToReviveOffer() {
        StartRunning();
        Die();
        ASSERT_TRUE(RunUntilState(GameState::RUNNING, 1));
        Die();
        ASSERT_TRUE(RunUntil([&] { return Shown("Overlay/ReviveMenu"); }, 1));
    }
    // A tap in the water, outside every control.
    void TapOutside() { TapWater(0.5f, 0.15f); }
};

TEST_F(DeathFixture, ThreeDeathsRunThroughTheExtraLifeTheOfferAndTheGameOverOverlay) {
    ads = ScriptedAdSdk::Behaviour::None;
    Boot();
    StartRunning();
    Die();
    EXPECT_FALSE(Shown("Overlay/ReviveMenu"));
    // The extra life, 0.5 s after the death.
    ASSERT_TRUE(RunUntilState(GameState::RUNNING, 1));
    EXPECT_FALSE(gm()->isExtraLifeAvailable);
    EXPECT_TRUE(ui()->_extraLifeUsedText->_anim->IsPlaying("ExtraLifeUsedText"));
    EXPECT_FALSE(Shown("Overlay/ReviveMenu"));
    EXPECT_FALSE(Shown("Overlay/EndMenu"));

    // The second death offers the video, with a full bar.
    Die();
    ASSERT_TRUE(RunUntil([&] { return Shown("Overlay/ReviveMenu"); }, 1));
    EXPECT_EQ(gm()->CurrentGameState(), GameState::GAMEOVER);
    EXPECT_FLOAT_EQ(Countdown().Value(), Countdown().MaxValue());
    Seconds(1);
    EXPECT_NEAR(Countdown().Value(), 0.8f, 0.02f);  // 0.2 a second

    // No video is ready: the message, and the countdown goes on under it.
    ASSERT_TRUE(Click("WatchVideoButton"));
    EXPECT_TRUE(Shown("NotificationDialog"));
    EXPECT_EQ(TextOf("NotificationDialog/Panel/Text"), UIManager::kVideoNotAvailable);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::GAMEOVER);
    const float before = Countdown().Value();
    Seconds(0.5);
    EXPECT_NEAR(Countdown().Value(), before - 0.1f, 0.02f);
    ASSERT_TRUE(Click("OkButton"));
    EXPECT_FALSE(Shown("NotificationDialog"));
    EXPECT_TRUE(ui()->_reviveMenu->isUpdating);

    // The offer runs out into the game-over overlay with the run's numbers.
    gm()->CurrentScore = 12;
    gm()->CurrentTurtles = 3;
    ASSERT_TRUE(RunUntil([&] { return Shown("Overlay/EndMenu"); }, 5));
    EXPECT_FALSE(Shown("Overlay/ReviveMenu"));
    EXPECT_EQ(TextOf("Overlay/EndMenu/Panel/Score"), "12");
    EXPECT_TRUE(Shown("Overlay/EndMenu/Panel/Turtles"));
    EXPECT_EQ(TextOf("Overlay/EndMenu/Panel/Turtles/Count"), "3 baby turtles saved");
    EXPECT_TRUE(Overlay().IsInState("GameOver"));
    EXPECT_TRUE(Click("ShareButton"));  // headless there is no picture to share
}

TEST_F(DeathFixture, TapsOutsideTheButtonsShortenTheOffer) {
    struct Case {
        float value;   // the bar before the tap
        bool expires;  // the tap brings it to its minimum or below
    } cases[] = {{0.9f, false}, {0.35f, false}, {0.3f, true}, {0.1f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ToReviveOffer();
        Countdown().SetValue(c.value);
        TapOutside();
        Frames(2);
        if (c.expires) {
            EXPECT_FALSE(Shown("Overlay/ReviveMenu"));
            EXPECT_TRUE(Shown("Overlay/EndMenu"));
        } else {
            EXPECT_TRUE(Shown("Overlay/ReviveMenu"));
            EXPECT_NEAR(Countdown().Value(), c.value - 0.3f, 0.03f);
        }
        Boot();
    }
}

TEST_F(DeathFixture, TapsOnTheButtonAndTheAimHeldThroughTheDeathAreNotSkips) {
    ads = ScriptedAdSdk::Behaviour::None;
    Boot();
    StartRunning();
    Die();
    ASSERT_TRUE(RunUntilState(GameState::RUNNING, 1));
    // A finger goes down in the run, stays through the death, lifts during the offer.
    scene().input().FeedDown(Screen(0.5f, 0.4f));
    Frames(1);
    Die();
    ASSERT_TRUE(RunUntil([&] { return Shown("Overlay/ReviveMenu"); }, 1));
    const float before = Countdown().Value();
    scene().input().FeedUp(Screen(0.5f, 0.4f));
    Frames(2);
    EXPECT_GT(Countdown().Value(), before - 0.1f);
    // Repeated taps on the video button do not shorten it either (no video: messages).
    engine::GameObject* button = UI("Overlay/ReviveMenu/Panel/WatchVideoButton");
    const engine::Vec2 at =
        button->GetComponent<engine::ui::RectTransform>()->ScreenBounds().Center();
    for (int i = 0; i < 3; ++i) {
        scene().input().FeedDown(at);
        Frames(1);
        scene().input().FeedUp(at);
        Frames(1);
        ASSERT_TRUE(Shown("NotificationDialog")) << i;
        ASSERT_TRUE(Click("OkButton"));
        Frames(1);
    }
    EXPECT_GT(Countdown().Value(), before - 0.1f);
    // Taps outside take 0.3 each: three leave a sliver of a full bar, the fourth expires it,
    // long before its 5 s.
    Countdown().SetValue(1);
    for (int i = 0; i < 3; ++i) TapOutside();
    Frames(1);
    EXPECT_TRUE(Shown("Overlay/ReviveMenu"));
    EXPECT_LT(Countdown().Value(), 0.1f);
    TapOutside();
    Frames(1);
    EXPECT_FALSE(Shown("Overlay/ReviveMenu"));
    EXPECT_TRUE(Shown("Overlay/EndMenu"));
}

TEST_F(DeathFixture, AReadyVideoStopsTheCountdownAndRevivesOnceWatched) {
    ToReviveOffer();
    ScriptedAdSdk& sdk = *sim->adSdk();
    sdk.videoSeconds = 2;
    ASSERT_TRUE(Click("WatchVideoButton"));
    EXPECT_EQ(sdk.shownPlacements, std::vector<std::string>{"Revive"});
    EXPECT_EQ(ui()->_adsHandler->videoSource, RewardedAdsHandler::VideoSources::ENDGAME);
    EXPECT_FALSE(ui()->_reviveMenu->isUpdating);
    const float stopped = Countdown().Value();
    Seconds(1);
    EXPECT_FLOAT_EQ(Countdown().Value(), stopped) << "the countdown waits for the video";
    EXPECT_EQ(gm()->CurrentGameState(), GameState::GAMEOVER);
    // Watched to the end: the plankton comes back where it last passed a revive point.
    ASSERT_TRUE(RunUntilState(GameState::RUNNING, 1.5));
    EXPECT_FALSE(gm()->isRewardedVideoAvailable);
    EXPECT_FALSE(Shown("Overlay/ReviveMenu"));
    Frames(1);
    EXPECT_TRUE(Overlay().IsInState("GameAdRevive"));
    // Both revives spent: the next death ends the run at once.
    Die();
    ASSERT_TRUE(RunUntil([&] { return Shown("Overlay/EndMenu"); }, 1));
    EXPECT_FALSE(Shown("Overlay/ReviveMenu"));
}

TEST_F(DeathFixture, AVideoClosedEarlyResumesTheCountdownWithoutARevive) {
    ads = ScriptedAdSdk::Behaviour::Close;
    Boot();
    ToReviveOffer();
    ASSERT_TRUE(Click("WatchVideoButton"));
    const float stopped = Countdown().Value();
    Seconds(0.3);
    EXPECT_FLOAT_EQ(Countdown().Value(), stopped);
    ASSERT_TRUE(RunUntil([&] { return ui()->_reviveMenu->isUpdating; }, 1));
    Seconds(0.5);
    EXPECT_LT(Countdown().Value(), stopped);
    EXPECT_TRUE(gm()->isRewardedVideoAvailable);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::GAMEOVER);
    ASSERT_TRUE(RunUntil([&] { return Shown("Overlay/EndMenu"); }, 6));
}

TEST_F(DeathFixture, AFailedShowNamesTheErrorAndTheOfferCountsOn) {
    ads = ScriptedAdSdk::Behaviour::Fail;
    Boot();
    ToReviveOffer();
    ASSERT_TRUE(Click("WatchVideoButton"));
    ASSERT_TRUE(RunUntil([&] { return Shown("NotificationDialog"); }, 0.5));
    EXPECT_EQ(TextOf("NotificationDialog/Panel/Text"),
              std::string(RewardedAdsHandler::kShowFailedPrefix) + ScriptedAdSdk::kShowFailedText);
    EXPECT_TRUE(ui()->_reviveMenu->isUpdating);
    const float before = Countdown().Value();
    Seconds(0.5);
    EXPECT_LT(Countdown().Value(), before);
}

TEST_F(DeathFixture, AFailingVideoServiceShowsTheProblemAndTheOfferCountsOn) {
    ToReviveOffer();
    sim->adSdk()->throwOnCalls = true;
    ASSERT_TRUE(Click("WatchVideoButton"));
    EXPECT_EQ(TextOf("NotificationDialog/Panel/Text"), UIManager::kVideoProblem);
    EXPECT_TRUE(ui()->_reviveMenu->isUpdating);
    const float before = Countdown().Value();
    Seconds(0.5);
    EXPECT_LT(Countdown().Value(), before);
}

// The challenges menu as the hub sees it; it records what it is asked to do.
class FakeChallengesMenu : public ChallengesScreen {
public:
    NERIVO_COMPONENT(FakeChallengesMenu)
    void SlideIn() override { calls.push_back("SlideIn"); }
    void SlideOut() override { calls.push_back("SlideOut"); }
    void UpdateButton() override { calls.push_back("UpdateButton"); }
    void ShowChallengesOnGameOver() override { calls.push_back("ShowOnGameOver"); }
    void HideChallengesOnGameOver() override { calls.push_back("HideOnGameOver"); }
    void CollectChallenges() override { calls.push_back("Collect"); }
    void ResetChallengePositions() override { calls.push_back("ResetPositions"); }
    void SetLevelProgressToCurrentValue() override { calls.push_back("LevelBar"); }
    std::vector<std::string> calls;
};

TEST_F(DeathFixture, ACompletedChallengeGoesToTheChallengesMenuWhichCollectsOrCloses) {
    // A stand-in for the scene's menu, so only the hub's part is seen.
    engine::GameObject& menuObject = scene().CreateObject("MenuChallenges", scene().Find("UI"));
    auto& menu = menuObject.AddComponent<FakeChallengesMenu>();
    menuObject.SetActive(false);
    ui()->_menuChallenges = &menu;
    ToReviveOffer();
    challenges().activeChallenges[0].Completed = true;
    menu.calls.clear();
    Countdown().SetValue(0.01f);
    ASSERT_TRUE(RunUntil([&] { return menuObject.ActiveSelf(); }, 1));
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"UpdateButton", "ShowOnGameOver"}));
    EXPECT_FALSE(Shown("Overlay/GameMenu"));
    EXPECT_FALSE(Shown("Overlay/EndMenu"));

    // With a completed challenge the button collects and the menu stays.
    menu.calls.clear();
    ui()->CollectOrCloseChallengeMenu();
    EXPECT_EQ(menu.calls, std::vector<std::string>{"Collect"});
    EXPECT_TRUE(menuObject.ActiveSelf());
    // With none left it saves, puts the cards back and returns to the overlay.
    challenges().activeChallenges[0].Completed = false;
    menu.calls.clear();
    ui()->CollectOrCloseChallengeMenu();
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"ResetPositions", "HideOnGameOver"}));
    EXPECT_FALSE(menuObject.ActiveSelf());
    EXPECT_TRUE(Shown("Overlay/GameMenu"));
    EXPECT_TRUE(Shown("Overlay/EndMenu"));

    // In the main menu closing it slides it out and the main menu back in.
    ASSERT_TRUE(Click("MenuButton"));
    ASSERT_TRUE(RunUntilState(GameState::MAINMENU, 3));
    ui()->ShowMenuChallenges();
    EXPECT_TRUE(menuObject.ActiveSelf());
    ui()->MenuChallengesSlideInCompleted();
    EXPECT_FALSE(Shown("MainMenu"));
    menu.calls.clear();
    ui()->CollectOrCloseChallengeMenu();
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"ResetPositions", "SlideOut"}));
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_TRUE(ui()->_mainMenu->_mainMenuAnimator->IsPlaying("MainMenuSlideIn"));
}

TEST_F(DeathFixture, PlayAgainRestartsBehindTheBlackScreen) {
    ToReviveOffer();
    Countdown().SetValue(0.01f);
    ASSERT_TRUE(RunUntil([&] { return Shown("Overlay/EndMenu"); }, 1));
    Seconds(0.5);
    ASSERT_TRUE(Click("PlayAgainButton"));
    EXPECT_EQ(gm()->CurrentGameState(), GameState::GAMEOVER);  // until full black
    ASSERT_TRUE(RunUntilState(GameState::PRERUN, 1));
    EXPECT_FALSE(Shown("Overlay/EndMenu"));
    EXPECT_FALSE(Shown("Overlay/GameMenu"));
    EXPECT_NEAR(camera().transform().Position().y, 0.f, 1e-4f);
    EXPECT_TRUE(ui()->_tutorial->_tutorialAnimator->IsPlaying("TutorialFadeIn"));
    EXPECT_TRUE(gm()->isExtraLifeAvailable);
    // The new run starts at the first cast, once the black has cleared.
    Seconds(1.5);
    EXPECT_FALSE(Shown("Overlay/BlackScreen"));
    TapWater();
    EXPECT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    EXPECT_EQ(TextOf("Overlay/GameMenu/Score"), "0");
}

TEST_F(DeathFixture, TheMenuButtonGoesThroughStartingBackToTheMainMenu) {
    ToReviveOffer();
    Countdown().SetValue(0.01f);
    ASSERT_TRUE(RunUntil([&] { return Shown("Overlay/EndMenu"); }, 1));
    ASSERT_TRUE(Click("MenuButton"));
    ASSERT_TRUE(RunUntilState(GameState::STARTING, 1));
    EXPECT_FALSE(Shown("Overlay/EndMenu"));
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_FALSE(Shown("MainMenu/StartButton"));  // until the title has faded in
    ASSERT_TRUE(RunUntilState(GameState::MAINMENU, 2));
    EXPECT_TRUE(Shown("MainMenu/StartButton"));
    Seconds(2);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::MAINMENU);
    // And a second run from there.
    ASSERT_TRUE(Click("StartButton"));
    ASSERT_TRUE(RunUntilState(GameState::PRERUN, 1));
}

}  // namespace
