// Esc is the phone's back button: one press closes the topmost thing. In a run it pauses,
// paused it goes on, a question is answered "no", a message is closed, a menu that registered
// with the hub closes before anything below it; in the main menu it does nothing.
#include <string>
#include <vector>

#include "ui/LeaderboardScreen.h"
#include "ui/MenuCustomizations.h"
#include "ui_fixture.h"

namespace {

class BackButton : public UiFixture {
protected:
    void Back() {
        scene().input().FeedBack();
        Frames(1);
    }
    bool QuestionShown() { return ui()->_confirmDialog->gameObject().ActiveInHierarchy(); }
    bool MessageShown() { return ui()->_notificationDialog->ActiveInHierarchy(); }
};

TEST_F(BackButton, PausesARunGoesOnAnswersNoAndClosesAMessage) {
    StartRunning();
    ASSERT_TRUE(RunUntil([&] { return Shown("Overlay/GameMenu"); }, 2));
    Back();
    EXPECT_EQ(gm()->CurrentGameState(), GameState::PAUSED);
    ASSERT_TRUE(RunUntil(
        [&] { return engine::ui::UISystem::Locate(scene(), "PauseMenuButton").Reachable(); }, 2));
    ASSERT_TRUE(Click("PauseMenuButton"));
    ASSERT_TRUE(QuestionShown());
    Back();  // "no": the question closes, the game stays paused
    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(gm()->CurrentGameState(), GameState::PAUSED);
    Back();  // the overlay fades out and the run goes on
    EXPECT_TRUE(RunUntilState(GameState::RUNNING, 2));
    EXPECT_FALSE(Shown("Overlay/PauseMenu"));
    // A message over the run freezes it; back closes it and the run goes on.
    ui()->ShowNotificationDialog(UIManager::kVideoNotAvailable);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::NOTIFICATION);
    Back();
    EXPECT_FALSE(MessageShown());
    EXPECT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
}

TEST_F(BackButton, RegisteredScreensAnswerFromTheTopLayerDown) {
    ToMainMenu();
    std::vector<std::string> asked;
    bool menuOpen = true, videoOpen = false;
    ui()->AddBackHandler(UIManager::kBackLayerMenu, [&] {
        asked.push_back("menu");
        if (!menuOpen) return false;
        menuOpen = false;
        return true;
    });
    const int video = ui()->AddBackHandler(UIManager::kBackLayerVideo, [&] {
        asked.push_back("video");
        if (!videoOpen) return false;
        videoOpen = false;
        return true;
    });
    // A message is above the menus: it closes first, the menu stays open.
    ui()->ShowNotificationDialog(UIManager::kVideoProblem);
    EXPECT_TRUE(ui()->Back());
    EXPECT_FALSE(MessageShown());
    EXPECT_TRUE(menuOpen);
    EXPECT_EQ(asked, (std::vector<std::string>{"video"}));
    // A video is above everything.
    videoOpen = true;
    ui()->ShowNotificationDialog(UIManager::kVideoProblem);
    EXPECT_TRUE(ui()->Back());
    EXPECT_FALSE(videoOpen);
    EXPECT_TRUE(MessageShown());
    EXPECT_TRUE(ui()->Back());  // then the message
    EXPECT_TRUE(ui()->Back());  // then the menu
    EXPECT_FALSE(menuOpen);
    // Nothing left open: the main menu does not answer, and nothing changes.
    asked.clear();
    ui()->RemoveBackHandler(video);
    EXPECT_FALSE(ui()->Back());
    EXPECT_EQ(asked, (std::vector<std::string>{"menu"}));
    EXPECT_EQ(gm()->CurrentGameState(), GameState::MAINMENU);
}

TEST_F(BackButton, NothingTakesOverTheWayBackToTheMenu) {
    StartRunning();
    ASSERT_TRUE(RunUntil([&] { return Shown("Overlay/GameMenu"); }, 2));
    Back();
    ASSERT_TRUE(RunUntil(
        [&] { return engine::ui::UISystem::Locate(scene(), "PauseMenuButton").Reachable(); }, 2));
    ASSERT_TRUE(Click("PauseMenuButton"));
    ASSERT_TRUE(Click("YesButton"));
    Back();  // during the fade to black: no continue, no second question
    EXPECT_TRUE(RunUntilState(GameState::MAINMENU, 4));
    EXPECT_FALSE(QuestionShown());
    EXPECT_FALSE(Shown("Overlay/PauseMenu"));
}

// The screens built apart from the hub take the press on their layers: the leaderboard screen
// over the customizations menu, the menu itself after it.
TEST_F(BackButton, TheScreensBuiltApartFromTheHubCloseInTurn) {
    ToMainMenu();
    ui()->ShowMenuCustomizations();
    ASSERT_TRUE(
        RunUntil([&] { return ui()->_menuCustomizations->gameObject().ActiveInHierarchy(); }, 2));
    Frames(60);  // the slide in is over
    ui()->ShowLeaderboards();
    ASSERT_TRUE(RunUntil([&] { return ui()->_leaderboardScreen->gameObject().ActiveSelf(); }, 2));
    Back();
    EXPECT_FALSE(ui()->_leaderboardScreen->gameObject().ActiveSelf());
    EXPECT_TRUE(ui()->_menuCustomizations->gameObject().ActiveInHierarchy());
    Back();
    EXPECT_TRUE(
        RunUntil([&] { return !ui()->_menuCustomizations->gameObject().ActiveInHierarchy(); }, 3));
    EXPECT_EQ(gm()->CurrentGameState(), GameState::MAINMENU);
}

}  // namespace
