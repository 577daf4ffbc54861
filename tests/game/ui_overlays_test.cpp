// Overlays that look finished: dialogs on an opaque shade, an opaque banner, the choice that
// loses progress never the prominent one, locked controls that look and answer locked and
// carry no news mark, and the fold-out group's captions inside its panel.
#include "engine/audio/AudioSource.h"
#include "engine/math/Rect.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/PictureLibrary.h"
#include "services/AudioManager.h"
#include "ui/LockedControl.h"
#include "ui/MenuPictures.h"
#include "ui/UIPictures.h"
#include "ui_fixture.h"

namespace {

class OverlaysFixture : public UiFixture {
protected:
    // The picture of an image (empty when there is none).
    std::string SpriteOf(const char* path) {
        engine::GameObject* o = UI(path);
        auto* image = o ? o->GetComponent<engine::ui::Image>() : nullptr;
        return image ? image->sprite : std::string();
    }
    engine::ui::Image* ImageOf(const char* path) {
        engine::GameObject* o = UI(path);
        return o ? o->GetComponent<engine::ui::Image>() : nullptr;
    }
    engine::Rect Bounds(const char* path) {
        engine::GameObject* o = UI(path);
        auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
        return rt ? rt->ScreenBounds() : engine::Rect{};
    }
};

TEST_F(OverlaysFixture, DialogsAndTheBannerHideWhatTheyCover) {
    ToMainMenu();
    for (const char* dialog : {"ConfirmDialog", "NotificationDialog"}) {
        SCOPED_TRACE(dialog);
        engine::ui::Image* dim = ImageOf((std::string(dialog) + "/Dim").c_str());
        engine::ui::Image* panel = ImageOf((std::string(dialog) + "/Panel").c_str());
        ASSERT_TRUE(dim && panel);
        EXPECT_GE(dim->color.a, 0.9f);
        EXPECT_EQ(panel->sprite, MenuPictures::kPanelOpaque);
    }
    engine::ui::Image* banner = ImageOf("TopNotification");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->sprite, MenuPictures::kBannerOpaque);
    // The opaque pictures are opaque inside their edge, in the middle of the panel.
    MenuPictures::Define();
    for (const char* name : {MenuPictures::kPanelOpaque, MenuPictures::kBannerOpaque}) {
        SCOPED_TRACE(name);
        const engine::PictureLibrary::Definition* d = engine::PictureLibrary::Find(name);
        ASSERT_TRUE(d);
        engine::Image image;
        image.width = d->width;
        image.height = d->height;
        image.channels = 4;
        image.pixels.assign(static_cast<size_t>(d->width * d->height * 4), 0);
        engine::Canvas c(image);
        d->painter(c);
        EXPECT_EQ(image.At(d->width / 2, d->height / 2)[3], 255);
        EXPECT_EQ(image.At(d->width / 4, d->height / 3)[3], 255);
    }
}

TEST_F(OverlaysFixture, YesThatLeavesTheRunIsTheQuietButtonAndNoThePrimary) {
    ToMainMenu();
    EXPECT_EQ(SpriteOf("ConfirmDialog/Panel/YesButton"), UIPictures::kButtonSecondary);
    EXPECT_EQ(SpriteOf("ConfirmDialog/Panel/NoButton"), UIPictures::kButtonPrimary);
}

TEST_F(OverlaysFixture, ALockedControlIsDimmedWithAPadlockShakesWithTheCancelSoundAndHasNoNews) {
    ToMainMenu();
    ASSERT_TRUE(Click("ExpandButton"));
    Seconds(0.5);
    engine::GameObject* boards = UI("MainMenu/ExpandMenu/Group/LeaderboardsButton");
    ASSERT_TRUE(boards);
    auto* lock = boards->GetComponent<LockedControl>();
    auto* button = boards->GetComponent<engine::ui::Button>();
    ASSERT_TRUE(lock && button);
    // Every menu is in the game now: the button is locked here as one not in it yet would be.
    button->interactable = false;
    Frames(1);
    EXPECT_TRUE(lock->padlock->ActiveSelf());
    engine::GameObject* iconObject = boards->Find("Icon");
    auto* icon = iconObject ? iconObject->GetComponent<engine::ui::Image>() : nullptr;
    ASSERT_TRUE(icon);
    EXPECT_LT(icon->color.a, 0.9f);  // faded
    auto* rect = boards->GetComponent<engine::ui::RectTransform>();
    ASSERT_TRUE(rect);
    const engine::Vec2 home = rect->anchoredPosition;
    engine::AudioSource& cancel = *AudioManager::Instance()->_uiCancelButtonAudio;
    cancel.Stop();
    ASSERT_TRUE(Click("LeaderboardsButton"));  // answered, not ignored
    EXPECT_TRUE(cancel.IsPlaying());
    Frames(4);
    EXPECT_TRUE(lock->IsShaking());
    EXPECT_NE(rect->anchoredPosition.x, home.x);
    Seconds(0.5);
    EXPECT_FALSE(lock->IsShaking());
    EXPECT_EQ(rect->anchoredPosition, home);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::MAINMENU);

    // Unlocked, the same button looks whole again.
    button->interactable = true;
    Frames(1);
    EXPECT_FALSE(lock->padlock->ActiveSelf());
    EXPECT_EQ(icon->color.a, 1.f);
}

TEST_F(OverlaysFixture, NewsOnALockedItemShowsNoMarkAnywhere) {
    ToMainMenu();
    ASSERT_TRUE(Click("ExpandButton"));
    Seconds(0.5);
    engine::GameObject* shop = UI("MainMenu/ExpandMenu/Group/ShopButton");
    ASSERT_TRUE(shop);
    auto* button = shop->GetComponent<engine::ui::Button>();
    gm()->AnyNewsInShop = true;
    gm()->AnyNewsInCustomizations = false;
    button->interactable = false;  // as a shop not in the game yet would be
    ui()->_expandButtonAlertBadge->SetActive(false);
    ui()->MainMenuShowAlertBadges();
    Frames(1);
    EXPECT_FALSE(ui()->_shopButtonAlertBadge->ActiveSelf());
    EXPECT_FALSE(ui()->_expandButtonAlertBadge->ActiveSelf());
    // Whoever turns the mark on, a locked item does not keep it.
    ui()->_shopButtonAlertBadge->SetActive(true);
    Frames(1);
    EXPECT_FALSE(ui()->_shopButtonAlertBadge->ActiveSelf());
    button->interactable = true;
    ui()->MainMenuShowAlertBadges();
    Frames(1);
    EXPECT_TRUE(ui()->_shopButtonAlertBadge->ActiveSelf());
    EXPECT_TRUE(ui()->_expandButtonAlertBadge->ActiveSelf());
}

TEST_F(OverlaysFixture, TheFoldOutCaptionsSitInsideItsPanel) {
    for (const auto& [w, h] : {std::pair{432, 960}, std::pair{540, 960}, std::pair{720, 960}}) {
        SCOPED_TRACE(w);
        Boot(w, h);
        ToMainMenu();
        ASSERT_TRUE(Click("ExpandButton"));
        Seconds(0.5);
        const engine::Rect panel = Bounds("MainMenu/ExpandMenu/Group/Panel");
        for (const char* caption :
             {"ChallengesButtonCaption", "CustomizationsButtonCaption", "ShopButtonCaption",
              "BadgesButtonCaption", "OptionsButtonCaption", "LeaderboardsButtonCaption"}) {
            SCOPED_TRACE(caption);
            const engine::Rect c =
                Bounds((std::string("MainMenu/ExpandMenu/Group/") + caption).c_str());
            EXPECT_GE(c.min.y, panel.min.y + 4);
            EXPECT_LE(c.max.y, panel.max.y - 4);
            EXPECT_GE(c.min.x, panel.min.x);
            EXPECT_LE(c.max.x, panel.max.x);
        }
    }
}

}  // namespace
