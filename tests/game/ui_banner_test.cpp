// The top banners and their queue, the main menu's fold-out group and markers, the yes/no
// dialog's handlers and the texts of the pop-ups.
#include "engine/audio/AudioSource.h"
#include "services/AudioManager.h"
#include "ui/ComboText.h"
#include "ui/ExpandMenu.h"
#include "ui/GameOverMenu.h"
#include "ui_fixture.h"

namespace {

TopNotification& Banner() {
    return *UIManager::Instance()->_topNotification;
}

TEST_F(UiFixture, TwoBannersInOneFramePlayOneAfterTheOther) {
    ToMainMenu();
    ui()->ShowTopNotification(NotificationType::BADGE,
                              "You have earned new badge! Check it in main menu.");
    ui()->ShowTopNotification(NotificationType::CHALLENGE, "Bounce 20 times.");
    // The first plays at once with its title, icon and sound; the second waits.
    EXPECT_TRUE(Banner().isPlaying);
    EXPECT_EQ(TextOf("TopNotification/Title"), TopNotification::kBadgeTitle);
    EXPECT_EQ(Banner()._image->sprite, Banner()._badge);
    EXPECT_TRUE(AudioManager::Instance()->_badgeNotificationAudio->IsPlaying());
    ASSERT_EQ(Banner().notificationList.size(), 1u);
    Frames(1);
    EXPECT_TRUE(Banner()._anim->IsInState("Show"));
    // The second after the first one's end, with the challenge's title and sound.
    Seconds(2);
    EXPECT_EQ(TextOf("TopNotification/Title"), TopNotification::kBadgeTitle);
    ASSERT_TRUE(RunUntil([&] { return Banner().notificationList.empty(); }, 2));
    EXPECT_EQ(TextOf("TopNotification/Title"), TopNotification::kChallengeTitle);
    EXPECT_EQ(TextOf("TopNotification/Description"), "Bounce 20 times.");
    EXPECT_EQ(Banner()._image->sprite, Banner()._challenge);
    EXPECT_TRUE(AudioManager::Instance()->_challengeNotificationAudio->IsPlaying());
    Frames(2);
    EXPECT_TRUE(Banner()._anim->IsInState("Show"));
    // Then the queue is drained and the banner rests above the screen.
    ASSERT_TRUE(RunUntil([&] { return !Banner().isPlaying; }, 4));
    Frames(2);
    EXPECT_TRUE(Banner()._anim->IsInState("Hidden"));
    auto* rt = UI("TopNotification")->GetComponent<engine::ui::RectTransform>();
    EXPECT_GE(rt->ScreenBounds().min.y, scene().ScreenSize().y - 1);
}

TEST_F(UiFixture, BannersPlayWhileTheGameIsPaused) {
    StartRunning();
    ASSERT_TRUE(Click("PauseButton"));
    ui()->ShowTopNotification(NotificationType::CHALLENGE, "Die 5 times in any mode.");
    ASSERT_TRUE(RunUntil([&] { return !Banner().isPlaying; }, 4));
    EXPECT_EQ(gm()->CurrentGameState(), GameState::PAUSED);
}

TEST_F(UiFixture, TheExpandGroupsNoOpCasesPlayNoSound) {
    ToMainMenu();
    ExpandMenu& em = *ui()->_expandMenu;
    AudioManager& audio = *AudioManager::Instance();
    // Collapsing a closed group: nothing, no sound.
    em.Collapse();
    EXPECT_FALSE(em.isExpanded);
    EXPECT_FALSE(audio._uiCancelButtonAudio->IsPlaying());
    EXPECT_EQ(em._expandMenuAnimator->QueuedCount(), 0);
    EXPECT_FALSE(em._expandMenuAnimator->IsPlaying());
    // Expanding opens it with the click sound and hides the expand button's marker only.
    ui()->_expandButtonAlertBadge->SetActive(true);
    ui()->_shopButtonAlertBadge->SetActive(true);
    ASSERT_TRUE(Click("ExpandButton"));
    EXPECT_TRUE(em.isExpanded);
    EXPECT_TRUE(audio._uiButtonAudio->IsPlaying());
    EXPECT_FALSE(ui()->_expandButtonAlertBadge->ActiveSelf());
    EXPECT_TRUE(ui()->_shopButtonAlertBadge->ActiveSelf());
    Seconds(0.5);
    EXPECT_TRUE(Shown("MainMenu/ExpandMenu/Group"));
    // Expanding an open group: nothing queued, no sound.
    audio._uiButtonAudio->Stop();
    em.Expand();
    EXPECT_FALSE(audio._uiButtonAudio->IsPlaying());
    EXPECT_EQ(em._expandMenuAnimator->QueuedCount(), 0);
    EXPECT_FALSE(em._expandMenuAnimator->IsPlaying());
    // A quick toggle queues the fold-in behind the fold-out.
    ASSERT_TRUE(Click("ExpandButton"));
    EXPECT_TRUE(audio._uiCancelButtonAudio->IsPlaying());
    Seconds(0.5);
    EXPECT_FALSE(Shown("MainMenu/ExpandMenu/Group"));
}

TEST_F(UiFixture, CollapsingShowsTheMarkersAgainOnlyWithNews) {
    struct Case {
        bool customizations, shop;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.customizations) + std::to_string(c.shop));
        ToMainMenu();
        gm()->AnyNewsInCustomizations = c.customizations;
        gm()->AnyNewsInShop = c.shop;
        for (auto* m : {ui()->_expandButtonAlertBadge, ui()->_customizationsButtonAlertBadge,
                        ui()->_shopButtonAlertBadge})
            m->SetActive(false);
        ASSERT_TRUE(Click("ExpandButton"));
        Seconds(0.4);
        ASSERT_TRUE(Click("ExpandButton"));
        Seconds(0.4);  // the fold-in's end shows the markers
        const bool news = c.customizations || c.shop;
        EXPECT_EQ(ui()->_expandButtonAlertBadge->ActiveSelf(), news);
        EXPECT_EQ(ui()->_customizationsButtonAlertBadge->ActiveSelf(), c.customizations);
        EXPECT_EQ(ui()->_shopButtonAlertBadge->ActiveSelf(), c.shop);
        Boot();
    }
}

TEST_F(UiFixture, StartingARunFoldsTheGroupAway) {
    ToMainMenu();
    ASSERT_TRUE(Click("ExpandButton"));
    Seconds(0.1);
    ASSERT_TRUE(Click("StartButton"));
    EXPECT_FALSE(ui()->_expandMenu->isExpanded);
    ASSERT_TRUE(RunUntilState(GameState::PRERUN, 1));
    // Back in the menu the group is folded.
    ui()->BlackScreenFadeIn();
    ASSERT_TRUE(RunUntilState(GameState::MAINMENU, 3));
    EXPECT_FALSE(Shown("MainMenu/ExpandMenu/Group"));
}

TEST(ConfirmationDialogTest, TheAnswerReachesEveryHandlerSubscribedWhenItWasGiven) {
    engine::Scene scene;
    auto& d = scene.CreateObject("Dialog").AddComponent<ConfirmationDialog>();
    d.OnResult(1);  // no subscriber: the handler that does nothing
    ASSERT_EQ(d.onResult.size(), 1u);
    std::vector<int> a, b;
    int owners[2];
    d.Subscribe(&owners[0], [&](int r) {
        a.push_back(r);
        d.Unsubscribe(&owners[0]);  // a handler may leave while the answer goes round
        d.Unsubscribe(&owners[1]);
    });
    d.Subscribe(&owners[1], [&](int r) { b.push_back(r); });
    d.OnResult(ConfirmationDialog::kYes);
    EXPECT_EQ(a, std::vector<int>{1});
    EXPECT_EQ(b, std::vector<int>{1});  // subscribed when the answer was given
    d.OnResult(ConfirmationDialog::kNo);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 1u);
    // Subscribing twice keeps one handler: one answer, one call.
    d.Subscribe(&owners[0], [&](int r) { a.push_back(r); });
    d.Subscribe(&owners[0], [&](int r) { a.push_back(r); });
    d.OnResult(0);
    EXPECT_EQ(a, (std::vector<int>{1, 0}));
    scene.Clear();
}

TEST(PopUpTexts, ReadAsTheyShould) {
    EXPECT_EQ(ComboText::TextFor(3), "C O M B O  3 X");
    EXPECT_EQ(ComboText::TextFor(12), "C O M B O  12 X");
    EXPECT_EQ(GameOverMenu::TurtlesText(1), "1 baby turtle saved");
    EXPECT_EQ(GameOverMenu::TurtlesText(0), "0 baby turtles saved");
}

TEST_F(UiFixture, ComboAndNoMovesPopUpOverTheRun) {
    StartRunning();
    ui()->ComboIncrement(4);
    EXPECT_EQ(TextOf("Overlay/ComboText"), "C O M B O  4 X");
    EXPECT_TRUE(ui()->_comboText->_anim->IsPlaying("ComboText"));
    ui()->ShowNoMovesText();
    EXPECT_TRUE(ui()->_nomovesText->_anim->IsPlaying("NoMovesText"));
    Seconds(2);
    EXPECT_FALSE(ui()->_nomovesText->_anim->IsPlaying());
}

TEST_F(UiFixture, PredatorMarksShowAndHideOnTheirSide) {
    StartRunning();
    ui()->ShowExclamationMark(true);
    EXPECT_TRUE(Shown("Overlay/ExclamationLeft"));
    EXPECT_FALSE(Shown("Overlay/ExclamationRight"));
    ui()->ShowExclamationMark(false);
    ui()->HideExclamationMark(true);
    EXPECT_FALSE(Shown("Overlay/ExclamationLeft"));
    EXPECT_TRUE(Shown("Overlay/ExclamationRight"));
}

TEST_F(UiFixture, TheTurtleHintFreezesTheRunUntilItsDialogIsClosed) {
    StartRunning();
    ui()->ShowNotificationDialog(
        "Save baby turtle by hitting it to get an extra point! It will follow you for a while.");
    EXPECT_EQ(gm()->CurrentGameState(), GameState::NOTIFICATION);
    EXPECT_FLOAT_EQ(scene().clock().timeScale, 0.f);
    Seconds(0.5);
    ASSERT_TRUE(Click("OkButton"));
    EXPECT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    EXPECT_FLOAT_EQ(scene().clock().timeScale, 1.f);
}

}  // namespace
