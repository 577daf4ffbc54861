// A touch that lived through a dialog, or that ends on a UI control, never dashes: its aim is
// from before the dialog, and the tap that closed the dialog (or the release on a button)
// belongs to the screen.
#include "engine/ui/UISystem.h"
#include "ui_fixture.h"

namespace {

class TouchThroughFreeze : public UiFixture {
protected:
    // Dashes so far, as the dash badge counts them.
    int Dashes() {
        for (const Badge& b : gm()->Badges)
            if (b.Type == BadgeType::DASH) return b.Current;
        return -1;
    }
    // Presses in the water and drags down far enough for a full dash, then holds.
    void AimAndHold() {
        scene().input().FeedDown(Screen(0.5f, 0.4f));
        Frames(1);
        scene().input().FeedMove(Screen(0.5f, 0.15f));
        Frames(3);
        ASSERT_EQ(player().CurrentPlayerState(), PlayerState::CASTING);
    }
};

TEST_F(TouchThroughFreeze, LiftedDuringADialogThenOkDoesNotDash) {
    StartRunning();
    Frames(30);
    AimAndHold();
    const int before = Dashes();
    ui()->ShowNotificationDialog(UIManager::kVideoNotAvailable);
    Frames(1);
    ASSERT_EQ(gm()->CurrentGameState(), GameState::NOTIFICATION);
    scene().input().FeedUp(Screen(0.5f, 0.15f));  // the finger lifts while the dialog is up
    Frames(2);
    ASSERT_TRUE(
        RunUntil([&] { return engine::ui::UISystem::Locate(scene(), "OkButton").Reachable(); }, 2));
    ASSERT_TRUE(Click("OkButton"));
    Frames(5);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    EXPECT_EQ(Dashes(), before);
    EXPECT_NE(player().CurrentPlayerState(), PlayerState::CASTING);
}

TEST_F(TouchThroughFreeze, HeldThroughADialogAndLiftedAfterItDoesNotDash) {
    StartRunning();
    Frames(30);
    AimAndHold();
    const int before = Dashes();
    ui()->ShowNotificationDialog(UIManager::kVideoNotAvailable);
    Frames(1);
    ui()->HideNotificationDialog();  // closed by the keyboard, the finger still down
    Frames(2);
    scene().input().FeedUp(Screen(0.5f, 0.15f));
    Frames(3);
    EXPECT_EQ(Dashes(), before);
}

TEST_F(TouchThroughFreeze, ADragThatEndsOnAControlDoesNotDashButOneInTheWaterDoes) {
    StartRunning();
    Frames(30);
    AimAndHold();
    const int before = Dashes();
    const auto pause = engine::ui::UISystem::Locate(scene(), "PauseButton");
    ASSERT_TRUE(pause.Reachable());
    scene().input().FeedMove(pause.point);
    Frames(1);
    scene().input().FeedUp(pause.point);
    Frames(2);
    EXPECT_EQ(Dashes(), before);
    Frames(30);
    AimAndHold();
    scene().input().FeedUp(Screen(0.5f, 0.15f));
    Frames(2);
    EXPECT_EQ(Dashes(), before + 1);
}

}  // namespace
