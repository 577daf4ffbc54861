// The badges menu in the whole game: a tile per badge with its medal, rarity and total, the
// dark medal of a badge not yet earned, the shine from rarity 3, the "new" mark and the detail
// panel while a tile is held.
#include "engine/render/PictureLibrary.h"
#include "engine/ui/Image.h"
#include "progression/BadgesManager.h"
#include "ui/BadgeHandler.h"
#include "ui/BadgePictures.h"
#include "ui/GlossEffect.h"
#include "ui/MenuBadges.h"
#include "ui_fixture.h"

namespace {

// Compares the badge records with what the badges menu shows for them, from opening the menu to
// holding a tile. Records live in gm()->Badges; a test either counts them up through
// BadgesManager, which refreshes the tile as well, or writes them directly and must then call
// UpdateBadge or UpdateAllBadges. LookOf gathers a tile's visible state for the comparison. The
// array gives the badge type at each tile's index, and the last test uses it again to go through
// the medal pictures.
constexpr BadgeType kTileOrder[] = {
    BadgeType::TOTALSCORE, BadgeType::TOTALTURTLES, BadgeType::GAMESPLAYED,
    BadgeType::DASH,       BadgeType::BOUNCE,       BadgeType::DEATH,
    BadgeType::TIMEPLAYED, BadgeType::TOTALDAYS,    BadgeType::SPONSOR};

class BadgesMenuFixture : public UiFixture {
protected:
    // Throws when no tile has the type, so the test fails with a message instead of using a
    // reference to nothing.
    BadgeHandler& Tile(BadgeType t) {
        for (BadgeHandler* h : ui()->_menuBadges->badges)
            if (h->badgeType == t) return *h;
        throw std::runtime_error("no tile");
    }
    // Returns the game's own record, so assigning to it changes the game. The reference points
    // into the vector and is lost when the list is replaced or cleared, so fetch it anew each
    // time.
    Badge& Record(BadgeType t) {
        for (Badge& b : gm()->Badges)
            if (b.Type == t) return b;
        throw std::runtime_error("no badge");
    }
    // What a tile shows.
    struct Look {
        // The first text reads "current/target", the second "rarity/highest rarity", and the third
        // is the path of the medal's picture.
        std::string currentTarget, rarity, picture;
        engine::Color tint;
        bool shine, isNew;
    };
    // Copies the values, so a look taken earlier can still be compared after the tile has changed.
    Look LookOf(BadgeType t) {
        BadgeHandler& h = Tile(t);
        return {h.currentTarget->text, h.rarity->text,        h.texture->sprite,
                h.texture->color,      h.glossEffect->IsOn(), h.newLabel->ActiveSelf()};
    }
    // Needs the main menu on screen. The badges button is reached by unfolding the menu first, and
    // the waits let each movement finish before the next click or check.
    void OpenFromMainMenu() {
        ASSERT_TRUE(Click("ExpandButton"));
        Seconds(0.3);
        ASSERT_TRUE(Click("BadgesButton"));
        Seconds(0.5);
        ASSERT_TRUE(Shown("MenuBadges"));
        ASSERT_FALSE(Shown("MainMenu"));
    }
};

TEST_F(BadgesMenuFixture, NineTilesInTheListsOrderNamedForScripts) {
    ToMainMenu();
    OpenFromMainMenu();
    ASSERT_EQ(ui()->_menuBadges->badges.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const std::string name = "MenuBadges/Panel/BadgeTile" + std::to_string(i);
        EXPECT_TRUE(Shown(name.c_str()));
        engine::GameObject* tile = UI(name.c_str());
        // A missing object becomes a null handler, so the ASSERT below reports the tile's index
        // instead of the test crashing.
        BadgeHandler* h = tile ? tile->GetComponent<BadgeHandler>() : nullptr;
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->badgeType, kTileOrder[i]);
    }
    ASSERT_TRUE(Click("BadgesBackButton"));
    Seconds(0.5);
    EXPECT_FALSE(Shown("MenuBadges"));
    EXPECT_TRUE(Shown("MainMenu"));
}

TEST_F(BadgesMenuFixture, ANewPlayersDeathTileIsDarkAndTheTenthDeathEarnsItsFirstRarity) {
    ToMainMenu();
    Look dark = LookOf(BadgeType::DEATH);
    EXPECT_EQ(dark.currentTarget, "0/10");
    EXPECT_EQ(dark.rarity, "0/5");
    // Rarity 0 has no medal of its own and borrows the first one, drawn black at 0.7 opacity.
    // Earning rarity 1 keeps the picture and only turns the tint white.
    EXPECT_EQ(dark.picture, "Textures/Badges/Death/deathBadge1");
    EXPECT_EQ(dark.tint, engine::Color(0, 0, 0, 0.7f));
    EXPECT_FALSE(dark.shine);
    EXPECT_FALSE(dark.isNew);
    for (int i = 0; i < 10; ++i)
        BadgesManager::Instance()->BadgeCurrentIncrement(BadgeType::DEATH, 1);
    Look earned = LookOf(BadgeType::DEATH);
    // The tenth death meets the target of 10, which raises the rarity and sets the next target to
    // 50. The count goes on from 10 and does not start again at zero.
    EXPECT_EQ(earned.currentTarget, "10/50");
    EXPECT_EQ(earned.rarity, "1/5");
    EXPECT_EQ(earned.picture, "Textures/Badges/Death/deathBadge1");
    EXPECT_EQ(earned.tint, engine::Color::White());
    EXPECT_FALSE(earned.shine);
    EXPECT_TRUE(earned.isNew);
}

TEST_F(BadgesMenuFixture, RarityDecidesPictureTintAndShine) {
    ToMainMenu();
    struct Case {
        BadgeType type;
        int rarity, current, target;
        bool maxRarity;
        const char* currentTarget;
        const char* rarityText;
        const char* picture;
        bool shine;
    };
    // The two BOUNCE rows lie on either side of the shine's threshold, 3 with it and 2 without.
    // SPONSOR has three rarities instead of five, so its texts end in "/3". With a rarity of 7 the
    // text shows the raw number, "7/3", while the picture stops at the third medal.
    const Case cases[] = {
        {BadgeType::BOUNCE, 3, 1200, 2000, false, "1200/2000", "3/5",
         "Textures/Badges/Bounce/bounceBadge3", true},
        {BadgeType::BOUNCE, 2, 600, 1000, false, "600/1000", "2/5",
         "Textures/Badges/Bounce/bounceBadge2", false},
        {BadgeType::TOTALSCORE, 5, 7350, 5000, true, "7350/5000", "5/5",
         "Textures/Badges/Score/scoreBadge5", true},
        {BadgeType::SPONSOR, 1, 1, 2, false, "1/2", "1/3", "Textures/Badges/Money/moneyBadge1",
         false},
        {BadgeType::SPONSOR, 3, 3, 3, true, "3/3", "3/3", "Textures/Badges/Money/moneyBadge3",
         true},
        // A damaged record: the nearest picture there is.
        {BadgeType::SPONSOR, 7, 3, 3, true, "3/3", "7/3", "Textures/Badges/Money/moneyBadge3",
         true},
        {BadgeType::TOTALTURTLES, 4, 600, 1000, false, "600/1000", "4/5",
         "Textures/Badges/Turtle/turtleBadge4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // Writes the record behind the manager's back, so the tile shows the old values until
        // UpdateBadge is called.
        Record(c.type) = Badge{c.type, c.rarity, c.current, c.target, c.maxRarity};
        ui()->UpdateBadge(c.type);
        Look l = LookOf(c.type);
        EXPECT_EQ(l.currentTarget, c.currentTarget);
        EXPECT_EQ(l.rarity, c.rarityText);
        EXPECT_EQ(l.picture, c.picture);
        EXPECT_EQ(l.tint, engine::Color::White());
        EXPECT_EQ(l.shine, c.shine);
    }
    // A maxed total keeps counting on its tile.
    BadgesManager::Instance()->BadgeCurrentIncrement(BadgeType::TOTALSCORE, 50);
    // 7350 + 50 = 7400, while the target stays at 5000 because there is no further rarity to
    // reach.
    EXPECT_EQ(LookOf(BadgeType::TOTALSCORE).currentTarget, "7400/5000");
    // The shine restarts from its start at each refresh of a shining tile.
    OpenFromMainMenu();
    GlossEffect& gloss = *Tile(BadgeType::BOUNCE).glossEffect;
    // The last BOUNCE row of the table left this record at rarity 2, which has no shine to time.
    Record(BadgeType::BOUNCE).Rarity = 3;
    ui()->UpdateBadge(BadgeType::BOUNCE);
    Seconds(0.5);
    // Half a second has passed; the limit of 0.4 leaves room for the length of the frames. The
    // refresh that follows must bring the time back to exactly 0, without a frame in between.
    EXPECT_GT(gloss.Time(), 0.4f);
    ui()->UpdateBadge(BadgeType::BOUNCE);
    EXPECT_EQ(gloss.Time(), 0.f);
}

TEST_F(BadgesMenuFixture, HoldingATileShowsItsPanelAndTakesItsNewMarkUntilTheNextRarity) {
    ToMainMenu();
    for (int i = 0; i < 10; ++i)
        BadgesManager::Instance()->BadgeCurrentIncrement(BadgeType::DEATH, 1);
    OpenFromMainMenu();
    BadgeHandler& tile = Tile(BadgeType::DEATH);
    ASSERT_TRUE(tile.newLabel->ActiveSelf());
    // Tile 5 is DEATH, the sixth entry of kTileOrder. The position is measured after the menu has
    // opened, so the press lands on the tile where it came to rest.
    engine::GameObject* tileObject = UI("MenuBadges/Panel/BadgeTile5");
    auto* rect = tileObject ? tileObject->GetComponent<engine::ui::RectTransform>() : nullptr;
    ASSERT_NE(rect, nullptr);
    const engine::Vec2 at = rect->ScreenBounds().Center();
    // A press without a release is a hold. The mark goes as soon as the tile is pressed, and the
    // panel stays until FeedUp.
    scene().input().FeedDown(at);
    Frames(1);
    EXPECT_TRUE(tile.BadgeInfo->ActiveSelf());
    EXPECT_FALSE(tile.newLabel->ActiveSelf());
    EXPECT_EQ(tile.infoProgress->text, "10 of 50 for the next rarity");
    scene().input().FeedUp(at);
    Frames(1);
    EXPECT_FALSE(tile.BadgeInfo->ActiveSelf());
    EXPECT_FALSE(tile.newLabel->ActiveSelf());
    // Further deaths below the next target bring no mark back; the next rarity does.
    for (int i = 0; i < 39; ++i)
        BadgesManager::Instance()->BadgeCurrentIncrement(BadgeType::DEATH, 1);
    // 10 + 39 = 49 deaths, one short of the target of 50. The next one earns rarity 2 and with it
    // a new mark.
    EXPECT_FALSE(tile.newLabel->ActiveSelf());
    BadgesManager::Instance()->BadgeCurrentIncrement(BadgeType::DEATH, 1);
    EXPECT_TRUE(tile.newLabel->ActiveSelf());
    EXPECT_EQ(LookOf(BadgeType::DEATH).rarity, "2/5");
}

TEST_F(BadgesMenuFixture, ABadgeListLoadedAnewIsReadByTheTiles) {
    ToMainMenu();
    // A new vector: nothing kept may point into the old one.
    gm()->Badges = BadgesManager::Instance()->CreateEmptyBadges();
    // Looked up again after the list was replaced, and shown by the tile only after
    // UpdateAllBadges.
    Record(BadgeType::DASH) = Badge{BadgeType::DASH, 2, 1500, 2000, false};
    ui()->UpdateAllBadges();
    EXPECT_EQ(LookOf(BadgeType::DASH).currentTarget, "1500/2000");
    gm()->Badges.clear();  // no record at all: an empty, dark tile rather than a crash
    ui()->UpdateAllBadges();
    // The "/5" comes from the badge's type and not from its record, so it is there even with the
    // list empty.
    EXPECT_EQ(LookOf(BadgeType::DASH).rarity, "0/5");
}

TEST(BadgePicturesTest, EveryTypeHasItsMedalsUnderItsPath) {
    // No game is started in this test, so the pictures have to be defined here before they can be
    // looked up.
    BadgePictures::Define();
    for (BadgeType t : kTileOrder) {
        // Counts from 1 because rarity 0 uses the first medal. Eight types with 5 medals and
        // SPONSOR with 3 make 43 pictures.
        const int count = t == BadgeType::SPONSOR ? 3 : 5;
        for (int r = 1; r <= count; ++r) {
            SCOPED_TRACE(BadgePictures::PathFor(t, r));
            EXPECT_TRUE(engine::PictureLibrary::Has(BadgePictures::PathFor(t, r)));
        }
    }
}

}  // namespace
