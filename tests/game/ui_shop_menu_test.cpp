// The shop in the whole game: skip all with its collect-first refusal and the sponsor badge,
// the daily free skip's item and button, the skip screen with the plain descriptions, the
// news mark cleared on opening and the progress file written on closing.
#include "core/SaveFiles.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Button.h"
#include "ui/MenuShop.h"
#include "ui_fixture.h"

namespace {

// Plays through the shop from the main menu and checks each action in three places: the labels and
// dialogs on screen, the challenges and badges in memory, and the progress file on disk. The
// fixture opens and closes the shop by its buttons, reads the saved file, and can swap completed
// challenges for open ones so that skip all may be used again. The free skip is followed from the
// arrival of a video, through the skip screen, to the stored time of its use.
class ShopMenuFixture : public UiFixture {
protected:
    MenuShop& menu() { return *ui()->_menuShop; }
    void OpenFromMainMenu() {
        // A test may open the shop several times, and the group can still be expanded when it
        // comes back. Pressing the button only when it is folded keeps a reopening from toggling
        // it shut.
        if (!ui()->_expandMenu->isExpanded) {
            ASSERT_TRUE(Click("ExpandButton"));
            Seconds(0.3);
        }
        ASSERT_TRUE(Click("ShopButton"));
        Seconds(0.5);
        ASSERT_TRUE(Shown("MenuShop"));
        ASSERT_FALSE(Shown("MainMenu"));
    }
    void CloseShop() {
        ASSERT_TRUE(Click("ShopBackButton"));
        Seconds(0.5);
        ASSERT_FALSE(Shown("MenuShop"));
    }
    // Gives nullopt unless the file loads, so a test can tell a save that never happened from one
    // with wrong contents.
    std::optional<GameData> SavedFile() {
        auto l = SaveFiles(engine::Paths::PersistentDataPath()).LoadGameData();
        if (l.status != SaveFiles::Status::Loaded) return std::nullopt;
        return l.record;
    }
    // The result points into the list passed in, so the list must outlive it; callers keep the
    // loaded record in a local for that reason. A type that is not in the list gives null.
    static const Badge* Find(const std::vector<Badge>& list, BadgeType t) {
        for (const Badge& b : list)
            if (b.Type == t) return &b;
        return nullptr;
    }
    size_t ChallengeBanners() {
        size_t n = 0;
        // The comparison adds 1 for a challenge banner and 0 for any other kind.
        for (const BannerNotification& b : ui()->topNotifications)
            n += b.Type == NotificationType::CHALLENGE;
        return n;
    }
    // As if the completed challenges had been collected: new, open ones in the rows.
    void Collected() {
        // Skip all is refused while a completed challenge waits to be collected, so a test that
        // repeats it must replace all three rows in between.
        for (int row = 0; row < 3; ++row) challenges().ReplaceSingleChallenge(row);
    }
};

TEST_F(ShopMenuFixture, SkipAllCompletesTheThreeAndTheFileHoldsTheSponsorsFirstUse) {
    ToMainMenu();
    OpenFromMainMenu();
    // Counted before the click, so banners already in the list do not disturb the check that
    // exactly three are added.
    const size_t banners = ChallengeBanners();
    ASSERT_TRUE(Click("SkipAllButton"));
    for (const Challenge& c : challenges().activeChallenges) {
        EXPECT_TRUE(c.Completed);
        EXPECT_EQ(c.CurrentValue, c.RequiredValue);
    }
    EXPECT_EQ(ChallengeBanners(), banners + 3);
    CloseShop();
    std::optional<GameData> saved = SavedFile();
    ASSERT_TRUE(saved && saved->Challenges);
    const Badge* sponsor = Find(saved->Badges, BadgeType::SPONSOR);
    ASSERT_TRUE(sponsor);
    EXPECT_EQ(sponsor->Current, 1);
    EXPECT_EQ(sponsor->Rarity, 1);
    for (const Challenge& c : saved->Challenges->ActiveChallenges) EXPECT_TRUE(c.Completed);
}

TEST_F(ShopMenuFixture, EachOfTheFirstThreeSkipAllsEarnsASponsorRarityAndAFourthChangesNothing) {
    ToMainMenu();
    OpenFromMainMenu();
    // The fourth pass checks the ceiling. Uses 1, 2 and 3 give rarity 1, 2 and 3, with MaxRarity
    // turning true on the third; for use 4, min(4, 3) keeps both numbers at 3.
    for (int use = 1; use <= 4; ++use) {
        SCOPED_TRACE(use);
        ASSERT_TRUE(Click("SkipAllButton"));
        // Looked up again on each pass, so no pointer into the badge list is kept across a skip
        // that may change it.
        const Badge* sponsor = Find(gm()->Badges, BadgeType::SPONSOR);
        ASSERT_TRUE(sponsor);
        EXPECT_EQ(sponsor->Rarity, std::min(use, 3));
        EXPECT_EQ(sponsor->Current, std::min(use, 3));
        EXPECT_EQ(sponsor->MaxRarity, use >= 3);
        Collected();
    }
}

TEST_F(ShopMenuFixture, SkipAllWithOneCompletedAsksToCollectFirstAndChangesNothing) {
    ToMainMenu();
    challenges().SkipChallenge(2);
    OpenFromMainMenu();
    ASSERT_TRUE(Click("SkipAllButton"));
    EXPECT_TRUE(Shown("NotificationDialog"));
    EXPECT_EQ(TextOf("NotificationDialog/Panel/Text"), MenuShop::kCollectFirst);
    EXPECT_FALSE(challenges().activeChallenges[0].Completed);
    EXPECT_FALSE(challenges().activeChallenges[2].Completed);
    const Badge* sponsor = Find(gm()->Badges, BadgeType::SPONSOR);
    ASSERT_TRUE(sponsor);
    EXPECT_EQ(sponsor->Current, 0);
    // The watch-video button is refused the same way, with the hub's words.
    ASSERT_TRUE(Click("OkButton"));
    menu().ShowFreeChallengeSkipItem();
    gm()->canVideoSkipChallenge = true;
    // The flag was set after the item was shown, so the button is refreshed by hand; the tests
    // that click through the menus get this by reopening the shop.
    menu().UpdateFreeChallengeSkipItemButton();
    ASSERT_TRUE(Click("WatchAdSkipButton"));
    // The expected words are UIManager's constant, not the MenuShop one of the same name used for
    // skip all.
    EXPECT_EQ(TextOf("NotificationDialog/Panel/Text"), UIManager::kCollectFirst);
}

TEST_F(ShopMenuFixture, TheFreeSkipItemWaitsForAVideoAndItsButtonForTomorrow) {
    // The behaviour is chosen before Boot so that the game starts with an ad service that has
    // nothing to offer. Otherwise a reported video could show the item before the first check.
    ads = ScriptedAdSdk::Behaviour::None;  // no video is ever reported
    Boot();
    ToMainMenu();
    gm()->canVideoSkipChallenge = false;
    OpenFromMainMenu();
    EXPECT_FALSE(Shown("MenuShop/Panel/FreeSkipItem"));  // no video reported yet
    ui()->MenuShopShowFreeSkipItem();
    EXPECT_TRUE(Shown("MenuShop/Panel/FreeSkipItem"));
    // The first pass sees the item as it was just shown, the second as it looks after closing and
    // reopening.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        EXPECT_EQ(TextOf("MenuShop/Panel/FreeSkipItem/WatchAdSkipButton/Label"),
                  MenuShop::kTryTomorrow);
        EXPECT_FALSE(menu()._watchAdFreeSkipBtn->interactable);
        CloseShop();
        OpenFromMainMenu();
        EXPECT_TRUE(Shown("MenuShop/Panel/FreeSkipItem"));  // it stays from then on
    }
    // Only the flag changes here, and the reopening turns the label and the button around.
    gm()->canVideoSkipChallenge = true;
    CloseShop();
    OpenFromMainMenu();
    EXPECT_EQ(TextOf("MenuShop/Panel/FreeSkipItem/WatchAdSkipButton/Label"), MenuShop::kWatchAd);
    EXPECT_TRUE(menu()._watchAdFreeSkipBtn->interactable);
}

TEST_F(ShopMenuFixture, TheSkipScreenListsThePlainDescriptionsAndSkipsTheOneChosen) {
    ToMainMenu();
    gm()->canVideoSkipChallenge = true;
    OpenFromMainMenu();
    // The ad service has a video: the item is there and its video ends on the skip screen.
    ASSERT_TRUE(RunUntil([&] { return Shown("MenuShop/Panel/FreeSkipItem"); }, 3));
    ASSERT_TRUE(Click("WatchAdSkipButton"));
    ASSERT_TRUE(RunUntil([&] { return Shown("MenuShop/SkipScreen"); }, 3));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Rows are numbered from 1 in object names and from 0 in activeChallenges, so
        // SkipChallenge2, clicked below, completes index 1.
        const std::string path =
            "MenuShop/SkipScreen/Panel/SkipChallenge" + std::to_string(i + 1) + "/Description";
        // This is the bare Description field, unlike the pause overlay, which shows the text from
        // GetChallengeDescriptionForUI.
        EXPECT_EQ(TextOf(path.c_str()),
                  challenges().activeChallenges[static_cast<size_t>(i)].Description);
    }
    ASSERT_TRUE(Click("SkipChallenge2"));
    EXPECT_FALSE(challenges().activeChallenges[0].Completed);
    EXPECT_TRUE(challenges().activeChallenges[1].Completed);
    EXPECT_FALSE(challenges().activeChallenges[2].Completed);
    EXPECT_FALSE(Shown("MenuShop/SkipScreen"));
    EXPECT_FALSE(gm()->canVideoSkipChallenge);
    EXPECT_EQ(TextOf("MenuShop/Panel/FreeSkipItem/WatchAdSkipButton/Label"),
              MenuShop::kTryTomorrow);
    EXPECT_FALSE(menu()._watchAdFreeSkipBtn->interactable);
    // The used skip is in the file at once, not only when the shop closes.
    std::optional<GameData> saved = SavedFile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->LastTimeSkipChallengeVideoWatched, gm()->LastTimeSkipChallengeVideoWatched);
    // Two default times would also be equal, so this rules out a pass where the time was never
    // set.
    EXPECT_NE(saved->LastTimeSkipChallengeVideoWatched, nrbf::DateTime{});
}

TEST_F(ShopMenuFixture, ARewardThatArrivesWithTheShopClosedOpensItToBeChosen) {
    ToMainMenu();
    // Called straight from the main menu, with no click on the shop button, as when a reward comes
    // late. The call must open the shop itself and put the main menu away.
    ui()->MenuShopShowFreeSkipScreen();
    EXPECT_TRUE(Shown("MenuShop/SkipScreen"));
    Seconds(0.5);
    EXPECT_FALSE(Shown("MainMenu"));
    ASSERT_TRUE(Click("SkipChallenge3"));
    EXPECT_TRUE(challenges().activeChallenges[2].Completed);
}

TEST_F(ShopMenuFixture, OpeningTheShopClearsItsNewsMarkAndClosingSaves) {
    ToMainMenu();  // a first start: both news marks are on
    ASSERT_TRUE(gm()->AnyNewsInShop);
    ASSERT_TRUE(Click("ExpandButton"));
    Seconds(0.3);
    EXPECT_TRUE(Shown("MainMenu/ExpandMenu/Group/ShopButton/Alert"));
    ASSERT_TRUE(Click("ShopButton"));
    Seconds(0.5);
    EXPECT_FALSE(gm()->AnyNewsInShop);
    // The version is stored along with clearing the mark, and the file must hold the same text
    // after the close.
    EXPECT_EQ(gm()->ShopNewsInVersion, gm()->BuildVersionText());
    CloseShop();
    EXPECT_FALSE(Shown("MainMenu/ExpandMenu/Group/ShopButton/Alert"));
    std::optional<GameData> saved = SavedFile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ShopNewsInVersion, gm()->BuildVersionText());
}

}  // namespace
