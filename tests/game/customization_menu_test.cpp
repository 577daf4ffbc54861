// The customizations menu in the whole game: opening and closing through the hub (news marker,
// main menu, no save), locks by challenge level, the unlock hint exactly while a locked entry
// is held, picks applied at once, the selection and the rows' scrolling, a drag that scrolls
// without picking, and a player at level 7 picking entries 2 and running to a game over.

#include <filesystem>
#include <fstream>

#include "../common/NonNull.h"
#include "GameFixture.h"
#include "core/SaveFiles.h"
#include "engine/platform/Paths.h"
#include "engine/render/BackgroundGradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "progression/BadgesManager.h"
#include "progression/ChallengeManager.h"
#include "progression/CustomizationManager.h"
#include "ui/CustomizationItem.h"
#include "ui/MainMenu.h"
#include "ui/MenuCustomizations.h"

namespace {

// A challenge record at a level, with three challenges in play (a record without any is a new
// player's, who starts at level 1).
ChallengeData AtLevel(int level) {
    Challenge c;
    c.Type = ChallengeType::SCORE_TOTAL;
    c.RequiredValue = 100000;
    return ChallengeData{level, 0.f, {c, c, c}, {}};
}

class CustomizationMenuTest : public GameFixture {
protected:
    void SetUp() override {}
    // A returning player at a challenge level.
    void BootAtLevel(int level) {
        GameData d = ReturningPlayer();
        d.Challenges = AtLevel(level);
        BootWith(d);
    }
    void Open() {
        ToMainMenu();
        ui()->ShowMenuCustomizations();
        Seconds(0.5);  // the slide
        ASSERT_EQ(ui()->TopScreenName(), "Customizations");
    }
    MenuCustomizations& menu() { return NonNull(ui()->_menuCustomizations); }
    CustomizationManager& cm() { return *CustomizationManager::Instance(); }
    // The centre of an entry as the screen shows it, where a finger would press.
    engine::Vec2 At(const std::string& name) {
        const auto target = engine::ui::UISystem::Locate(scene(), name);
        EXPECT_TRUE(target.Reachable()) << engine::ui::UISystem::Refusal(target, name);
        return target.point;
    }
    void Tap(const std::string& name) {
        scene().input().FeedDown(At(name));
        Frames(1);
        scene().input().FeedUp(scene().input().PointerPosition());
        Frames(1);
    }
    bool Hint(engine::GameObject* panel) { return panel && panel->ActiveSelf(); }
    std::string Text(engine::ui::Text* t) { return t ? t->text : std::string(); }
};

TEST_F(CustomizationMenuTest, OpeningClearsTheNewsMarkerAndClosingSavesNothing) {
    Boot();  // a first start: the customizations have news
    ToMainMenu();
    ASSERT_TRUE(gm()->AnyNewsInCustomizations);
    ui()->ShowMenuCustomizations();
    EXPECT_FALSE(gm()->AnyNewsInCustomizations);
    EXPECT_FALSE(ui()->_customizationsButtonAlertBadge->ActiveSelf());
    Seconds(0.5);
    EXPECT_EQ(ui()->TopScreenName(), "Customizations");
    EXPECT_FALSE(NonNull(ui()->_mainMenu).gameObject().ActiveSelf());  // slid away
    EXPECT_EQ(Text(menu()._currentChallengeLevel), "Current challenge level: 1");
    const std::string progress = SaveFiles(engine::Paths::PersistentDataPath()).GameDataPath();
    const bool existed = std::filesystem::exists(progress);
    const auto before =
        existed ? std::filesystem::last_write_time(progress) : std::filesystem::file_time_type{};
    Tap("ColorItem1");
    ui()->HideMenuCustomizations();
    Seconds(0.5);
    EXPECT_EQ(ui()->TopScreenName(), "MainMenu");
    EXPECT_FALSE(menu().gameObject().ActiveSelf());
    EXPECT_EQ(std::filesystem::exists(progress), existed);
    if (existed) {
        EXPECT_EQ(std::filesystem::last_write_time(progress), before);
    }
}

TEST_F(CustomizationMenuTest, TheBackButtonClosesTheOpenMenuOnce) {
    BootAtLevel(1);
    ToMainMenu();
    EXPECT_FALSE(menu().HandleBack());  // not open: the back goes elsewhere
    ui()->ShowMenuCustomizations();
    Seconds(0.5);
    EXPECT_TRUE(menu().HandleBack());
    EXPECT_FALSE(menu().HandleBack());  // already on its way out
    Seconds(0.5);
    EXPECT_EQ(ui()->TopScreenName(), "MainMenu");
    EXPECT_FALSE(menu().HandleBack());
}

TEST_F(CustomizationMenuTest, AtLevelOneOnlyTheFirstTwoEntriesOfEachRowAreOpen) {
    BootAtLevel(1);
    Open();
    ASSERT_EQ(static_cast<int>(menu().playerColors.size()), cm().GetPlayerColorsCount());
    ASSERT_EQ(static_cast<int>(menu().playerTrails.size()), cm().GetPlayerTrailCount());
    ASSERT_EQ(static_cast<int>(menu().backgroundColors.size()), cm().GetBackColorsCount());
    for (auto* row : {&menu().playerColors, &menu().playerTrails, &menu().backgroundColors})
        for (CustomizationItem* item : *row) {
            EXPECT_EQ(item->IsUnlocked, item->Id <= 1) << item->gameObject().Name();
            EXPECT_EQ(NonNull(item->Lock).ActiveSelf(), item->Id > 1) << item->gameObject().Name();
            EXPECT_FLOAT_EQ(item->GetPosition().x, 140.f * static_cast<float>(item->Id));
        }
    // Swatches: a colour's bounce gradient at its start, a scheme's fish colour.
    EXPECT_EQ(NonNull(menu().playerColors[3]->Texture).color, cm().GetPlayerColor(3));
    EXPECT_EQ(NonNull(menu().backgroundColors[4]->Texture).color, cm().Catalogue().fishColors[4]);
    EXPECT_EQ(NonNull(menu().playerTrails[2]->Texture).sprite, cm().Catalogue().trailSprites[2]);
}

// The unlock hint shows exactly while a locked entry is held, and the press changes nothing.
TEST_F(CustomizationMenuTest, HoldingALockedEntryShowsHowToUnlockIt) {
    BootAtLevel(1);
    Open();
    struct Case {
        const char* entry;
        engine::GameObject* panel;
        engine::ui::Text* text;
        const char* message;
    };
    const Case cases[] = {
        {"ColorItem2", menu()._playerColorInfoPanel, menu()._playerColorInfoPanelText,
         "Reach challenge level 2 to unlock."},
        {"TrailItem2", menu()._playerTrailInfoPanel, menu()._playerTrailInfoPanelText,
         "Reach challenge level 4 to unlock."},
        {"SchemeItem2", menu()._backColorInfoPanel, menu()._backColorInfoPanelText,
         "Reach challenge level 6 to unlock."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        scene().input().FeedDown(At(c.entry));
        Frames(1);
        EXPECT_TRUE(Hint(c.panel));
        EXPECT_EQ(Text(c.text), c.message);
        Seconds(0.5);  // still held
        EXPECT_TRUE(Hint(c.panel));
        scene().input().FeedUp(scene().input().PointerPosition());
        Frames(1);
        EXPECT_FALSE(Hint(c.panel));
    }
    EXPECT_EQ(cm().CurrentPlayerColorId, 0);
    EXPECT_EQ(cm().CurrentPlayerTrailId, 0);
    EXPECT_EQ(cm().CurrentBackgroundColorId, 0);
    // An open entry shows no hint.
    scene().input().FeedDown(At("SchemeItem1"));
    Frames(1);
    EXPECT_FALSE(Hint(menu()._backColorInfoPanel));
    scene().input().FeedUp(scene().input().PointerPosition());
    Frames(1);
}

TEST_F(CustomizationMenuTest, APickAppliesAtOnceAndCountsTowardItsChallenge) {
    BootAtLevel(30);
    Open();
    ChallengeManager& challenges = *ChallengeManager::Instance();
    // One active challenge of each change kind, to see the progress arrive.
    challenges.activeChallenges.resize(3);
    const ChallengeType kinds[] = {ChallengeType::CHANGE_PLANKTON_COLOR,
                                   ChallengeType::CHANGE_PLANKTON_TRAIL,
                                   ChallengeType::CHANGE_BACK_COLOR};
    for (int i = 0; i < 3; ++i) {
        Challenge& ch = challenges.activeChallenges[static_cast<size_t>(i)];
        ch.Type = kinds[i];
        ch.Completed = false;
        ch.CurrentValue = 0;
        ch.RequiredValue = 99;
    }
    Tap("ColorItem4");
    EXPECT_EQ(cm().CurrentPlayerColorId, 4);
    EXPECT_EQ(player().dashGlow_PS->colorOverLifetime, cm().Catalogue().gradients[4]);
    EXPECT_EQ(NonNull(menu()._playerColorSelector).anchoredPosition,
              menu().playerColors[4]->GetPosition());
    Tap("TrailItem3");
    EXPECT_EQ(cm().CurrentPlayerTrailId, 3);
    Tap("SchemeItem5");
    EXPECT_EQ(cm().CurrentBackgroundColorId, 5);
    EXPECT_EQ(gm()->gradient->gradient, cm().Catalogue().backGradients[5]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(challenges.activeChallenges[static_cast<size_t>(i)].CurrentValue, 1) << i;
    // A release on the entry already selected does nothing, and counts nothing.
    Tap("SchemeItem5");
    Tap("ColorItem4");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(challenges.activeChallenges[static_cast<size_t>(i)].CurrentValue, 1) << i;
}

TEST_F(CustomizationMenuTest, EachOpeningShowsTheSelectionThirdFromTheLeft) {
    BootAtLevel(60);
    ToMainMenu();
    cm().ChangeColor(5);
    cm().ChangeTrail(1);
    cm().ChangeBackgroundColors(7);
    ui()->ShowMenuCustomizations();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(NonNull(menu().playerColorsRect).anchoredPosition.x, -(5.f * 140 - 2.f * 140));
    EXPECT_FLOAT_EQ(NonNull(menu().playerTrailsRect).anchoredPosition.x, 0.f);
    EXPECT_FLOAT_EQ(NonNull(menu().backColorsRect).anchoredPosition.x, -(7.f * 140 - 2.f * 140));
    EXPECT_FLOAT_EQ(NonNull(menu().playerColorsRect).sizeDelta.x,
                    140.f * static_cast<float>(cm().GetPlayerColorsCount()));
    EXPECT_EQ(NonNull(menu()._backColorSelector).anchoredPosition,
              menu().backgroundColors[7]->GetPosition());
    // The trail plays behind the menu while it is open, and stops as it closes.
    EXPECT_TRUE(player().dashAlpha_PS->IsEmitting());
    ui()->HideMenuCustomizations();
    EXPECT_FALSE(player().dashAlpha_PS->IsEmitting());
}

TEST_F(CustomizationMenuTest, ANewLevelUnlocksAtTheNextOpeningOnly) {
    BootAtLevel(1);
    Open();
    ChallengeManager::Instance()->currentChallengeLevel = 2;
    EXPECT_FALSE(menu().playerColors[2]->IsUnlocked);  // still locked while the menu is open
    EXPECT_TRUE(NonNull(menu().playerColors[2]->Lock).ActiveSelf());
    ui()->HideMenuCustomizations();
    Seconds(0.5);
    ui()->ShowMenuCustomizations();
    Seconds(0.5);
    EXPECT_TRUE(menu().playerColors[2]->IsUnlocked);
    EXPECT_FALSE(menu().playerTrails[2]->IsUnlocked);
    Tap("ColorItem2");
    EXPECT_EQ(cm().CurrentPlayerColorId, 2);
}

// A finger dragged along a row scrolls it (and keeps gliding); the entry it went down on is
// not picked.
TEST_F(CustomizationMenuTest, DraggingARowScrollsItWithoutPicking) {
    BootAtLevel(60);
    Open();
    const engine::Vec2 from = At("ColorItem3");
    auto& input = scene().input();
    input.FeedDown(from);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        input.FeedMove(from + engine::Vec2{-30.f * static_cast<float>(i), 0});
        Frames(1);
    }
    input.FeedUp(input.PointerPosition());
    Frames(1);
    const float afterDrag = NonNull(menu().playerColorsRect).anchoredPosition.x;
    EXPECT_LT(afterDrag, -100.f);
    Frames(10);
    EXPECT_LT(NonNull(menu().playerColorsRect).anchoredPosition.x, afterDrag);  // inertia
    EXPECT_EQ(cm().CurrentPlayerColorId, 0);
    EXPECT_FALSE(Hint(menu()._playerColorInfoPanel));
}

// A player at challenge level 7 picks entry 2 of every row, closes the menu and plays a run
// to its game over: the progress file written then holds the three choices.
TEST(CustomizationMenuScript, PicksReachTheProgressFileWithTheNextSave) {
    const std::string dir = engine::Paths::MakeTempDir("nerivo-looks-script-");
    GameData d;
    d.Badges = BadgesManager().CreateEmptyBadges();
    d.Challenges = AtLevel(7);
    ASSERT_TRUE(SaveFiles(dir).SaveGameData(d));
    const std::string script = dir + "/looks.txt";
    std::ofstream(script) << "wait 7.0\n"
                             "click ExpandButton\nwait 0.6\n"
                             "click CustomizationsButton\nwait 0.8\n"
                             "click ColorItem2\nwait 0.2\n"
                             "click TrailItem2\nwait 0.2\n"
                             "click SchemeItem2\nwait 0.2\n"
                             "click CustomizationsBackButton\nwait 0.8\n"
                             "click StartButton\nwait 1.0\n"
                             // Pulling down shoots up (the first cast); pushing up shoots down
                             // into the bottom: the extra life, then the revive offer, which
                             // counts down to the game over.
                             "drag 0.5 0.45 0.5 0.3 0.3\nwait 1.5\n"
                             "drag 0.5 0.3 0.5 0.45 0.2\nwait 2.5\n"
                             "drag 0.5 0.3 0.5 0.45 0.2\nwait 8.0\n";
    nerivo::SimOptions o;
    o.seconds = 30;
    o.ads = ScriptedAdSdk::Behaviour::None;
    o.dataDir = dir;
    o.script = script;
    nerivo::Simulator sim(o);
    std::string error;
    ASSERT_TRUE(sim.Init(error)) << error;
    ASSERT_TRUE(sim.Run(error)) << error;
    EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameState::GAMEOVER);
    SaveFiles::Loaded<GameData> saved = SaveFiles(dir).LoadGameData();
    ASSERT_EQ(saved.status, SaveFiles::Status::Loaded);
    EXPECT_EQ(saved.record.CurrentPlayerColorId, 2);
    EXPECT_EQ(saved.record.CurrentPlayerTrailId, 2);
    EXPECT_EQ(saved.record.CurrentBackColorId, 2);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
