// Badges: the target table, a new player's list, the rarity steps of the increments, the
// SPONSOR badge's own counting, and the picture each badge is drawn with.
#include <gtest/gtest.h>

#include "challenge_fixture.h"

namespace {

using progression_test::ProgressionScene;
using BT = BadgeType;

// Each test gets its own ProgressionScene, so banners, tile updates and the saved file start
// fresh, and SetUp gives the player a full new list before the test body runs.
class Badges : public ::testing::Test {
protected:
    void SetUp() override { s.gm->Badges = s.bm->CreateEmptyBadges(); }
    // Returns a reference into the live list, so a test can set a badge up by assigning through
    // it. Growing or clearing the list can leave that reference dangling. A missing type throws,
    // which fails the test instead of handing back a null.
    Badge& Get(BT type) {
        for (Badge& b : s.gm->Badges)
            if (b.Type == type) return b;
        throw std::logic_error("no badge");
    }
    ProgressionScene s;
};

TEST(BadgeTargets, FortyThreeRowsTypeByTypeRarityRising) {
    struct Row {
        BT type;
        std::vector<int> targets;
    } rows[] = {
        {BT::TOTALSCORE, {100, 500, 1000, 2000, 5000}},
        {BT::TOTALTURTLES, {25, 100, 200, 500, 1000}},
        {BT::GAMESPLAYED, {10, 50, 100, 200, 500}},
        {BT::DASH, {200, 1000, 2000, 4000, 10000}},
        {BT::BOUNCE, {100, 500, 1000, 2000, 5000}},
        {BT::DEATH, {10, 50, 100, 200, 500}},
        {BT::TIMEPLAYED, {10, 60, 120, 600, 1440}},
        {BT::TOTALDAYS, {3, 7, 10, 15, 30}},
        {BT::SPONSOR, {1, 2, 3}},
    };
    ProgressionScene s;
    const auto& t = s.bm->targetsPerRarity;
    // Eight types with five rarities and SPONSOR with three: 8 * 5 + 3 = 43.
    ASSERT_EQ(t.size(), 43u);
    // Runs on across both loops without a reset, so the table must be one flat sequence:
    // TOTALSCORE takes rows 0 to 4, TOTALTURTLES 5 to 9, and SPONSOR ends at 42.
    std::size_t i = 0;
    for (const Row& r : rows)
        for (std::size_t rarity = 0; rarity < r.targets.size(); ++rarity, ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(t[i].BadgeType, r.type);
            EXPECT_EQ(t[i].Rarity, static_cast<int>(rarity));
            EXPECT_EQ(t[i].Target, r.targets[rarity]);
            EXPECT_EQ(s.bm->TargetFor(r.type, static_cast<int>(rarity)), r.targets[rarity]);
        }
    // Rarities count from 0, so SPONSOR ends at 2 and DASH at 4; one past the end gives no value,
    // and so does a type without rows.
    EXPECT_EQ(s.bm->TargetFor(BT::SPONSOR, 3), std::nullopt);
    EXPECT_EQ(s.bm->TargetFor(BT::PREDATORS, 0), std::nullopt);
    EXPECT_EQ(s.bm->TargetFor(BT::DASH, 5), std::nullopt);
}

TEST(BadgeList, NewListInMenuOrderWithFirstTargets) {
    ProgressionScene s;
    // The fields are type, rarity, current count, target and the last-rarity flag. Each target is
    // the type's rarity 0 row, and the comparison is sensitive to order.
    const std::vector<Badge> expected = {
        {BT::TOTALSCORE, 0, 0, 100, false}, {BT::TOTALTURTLES, 0, 0, 25, false},
        {BT::GAMESPLAYED, 0, 0, 10, false}, {BT::DASH, 0, 0, 200, false},
        {BT::BOUNCE, 0, 0, 100, false},     {BT::DEATH, 0, 0, 10, false},
        {BT::TIMEPLAYED, 0, 0, 10, false},  {BT::TOTALDAYS, 0, 0, 3, false},
        {BT::SPONSOR, 0, 0, 1, false},
    };
    EXPECT_EQ(s.bm->CreateEmptyBadges(), expected);
}

TEST_F(Badges, TheTenthDeathEarnsTheFirstRarity) {
    // Each game over counts one death by itself, which leaves the badge one short of its target of
    // 10. The tenth death is then given directly, so that only the badge step can write the file
    // checked below.
    for (int i = 0; i < 9; ++i) s.gm->GameOver();
    Badge& d = Get(BT::DEATH);
    EXPECT_EQ(d.Rarity, 0);
    EXPECT_EQ(d.Current, 9);
    EXPECT_TRUE(s.ui->topNotifications.empty());
    s.DeleteSavedFile();  // the game-over saves; keep only the one of the rarity step
    s.bm->BadgeCurrentIncrement(BT::DEATH, 1);
    EXPECT_EQ(d.Rarity, 1);
    EXPECT_EQ(d.Current, 10);
    // 50 is the DEATH target for rarity 1: the badge now aims at the next row while its count
    // carries on from 10.
    EXPECT_EQ(d.Target, 50);
    EXPECT_FALSE(d.MaxRarity);
    ASSERT_EQ(s.ui->topNotifications.size(), 1u);
    EXPECT_EQ(s.ui->topNotifications[0],
              (BannerNotification{NotificationType::BADGE,
                                  "You have earned new badge! Check it in main menu."}));
    EXPECT_EQ(s.ui->newBadgeLabels, std::vector<BT>{BT::DEATH});
    // The file written at the step already holds the new rarity.
    std::optional<GameData> saved = s.SavedFile();
    ASSERT_TRUE(saved.has_value());
    const Badge* savedDeath = nullptr;
    for (const Badge& b : saved->Badges)
        if (b.Type == BT::DEATH) savedDeath = &b;
    ASSERT_NE(savedDeath, nullptr);
    // Comparing the whole badge shows that the count, rarity and target were all updated before
    // the file was written.
    EXPECT_EQ(*savedDeath, d);
}

TEST_F(Badges, OneRarityPerIncrement) {
    Badge& b = Get(BT::TOTALSCORE);
    // 480 + 600 = 1080 passes both 500 and 1000, yet one call climbs only from rarity 1 to 2. The
    // badge is left with a count already above its new target.
    b = {BT::TOTALSCORE, 1, 480, 500, false};
    s.bm->BadgeCurrentIncrement(BT::TOTALSCORE, 600);
    EXPECT_EQ(b, (Badge{BT::TOTALSCORE, 2, 1080, 1000, false}));
    EXPECT_EQ(s.ui->topNotifications.size(), 1u);
    // The overdue step comes with the next increment, however small: 1081 is past 1000, so rarity
    // 3 and target 2000 follow. The increment after that stays below 2000 and earns nothing.
    s.bm->BadgeCurrentIncrement(BT::TOTALSCORE, 1);
    EXPECT_EQ(b, (Badge{BT::TOTALSCORE, 3, 1081, 2000, false}));
    EXPECT_EQ(s.ui->topNotifications.size(), 2u);
    s.bm->BadgeCurrentIncrement(BT::TOTALSCORE, 1);
    EXPECT_EQ(b.Rarity, 3);
    EXPECT_EQ(s.ui->topNotifications.size(), 2u);
}

TEST_F(Badges, TotalsKeepCountingAfterTheLastRarity) {
    Badge& b = Get(BT::DASH);
    // Counting singly to 9999 passes 200, 1000, 2000 and 4000, hence rarity 4 and four banners,
    // with the target of 10000 just one away.
    for (int i = 0; i < 9999; ++i) s.bm->BadgeCurrentIncrement(BT::DASH, 1);
    EXPECT_EQ(b, (Badge{BT::DASH, 4, 9999, 10000, false}));
    EXPECT_EQ(s.ui->topNotifications.size(), 4u);
    s.bm->BadgeCurrentIncrement(BT::DASH, 1);
    // Reaching the target exactly is enough. No row exists for rarity 5, so the target stays at
    // 10000 and the flag is set instead.
    EXPECT_EQ(b, (Badge{BT::DASH, 5, 10000, 10000, true}));
    EXPECT_EQ(s.ui->topNotifications.size(), 5u);
    for (int i = 0; i < 7; ++i) s.bm->BadgeCurrentIncrement(BT::DASH, 1);
    // With the flag set the count still grows, but rarity and target stay put and no further
    // banner appears.
    EXPECT_EQ(b, (Badge{BT::DASH, 5, 10007, 10000, true}));
    EXPECT_EQ(s.ui->topNotifications.size(), 5u);
    EXPECT_EQ(s.ui->badgeTileUpdates[static_cast<int>(BT::DASH)], 10007);
}

TEST_F(Badges, SponsorCountsOneUseAtATimeUpToThreeAndIsNotSaved) {
    Badge& b = Get(BT::SPONSOR);
    // Every call adds one until the count is 3, moving the target from 1 to 2 to 3. The fourth
    // call finds the last rarity reached and leaves even the count alone, unlike the other badges.
    const Badge steps[] = {{BT::SPONSOR, 1, 1, 2, false},
                           {BT::SPONSOR, 2, 2, 3, false},
                           {BT::SPONSOR, 3, 3, 3, true},
                           {BT::SPONSOR, 3, 3, 3, true}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        s.bm->BadgeCurrentIncrement(BT::SPONSOR, 5);  // the amount is not used
        EXPECT_EQ(b, steps[i]);
    }
    EXPECT_EQ(s.ui->topNotifications.size(), 3u);
    EXPECT_EQ(s.ui->newBadgeLabels, (std::vector<BT>{BT::SPONSOR, BT::SPONSOR, BT::SPONSOR}));
    EXPECT_FALSE(s.SavedFile().has_value());
    // Four updates for a count of 3: the tile is refreshed on each call, including the last one
    // that changes nothing.
    EXPECT_EQ(s.ui->badgeTileUpdates[static_cast<int>(BT::SPONSOR)], 4);
}

TEST_F(Badges, IncrementsWithoutABadgeChangeNothing) {
    const std::vector<Badge> before = s.gm->Badges;
    s.bm->BadgeCurrentIncrement(BT::PREDATORS, 50);
    s.bm->BadgeCurrentIncrement(static_cast<BT>(42), 50);
    // Even a damaged list that holds a PREDATORS badge does not count predators.
    s.gm->Badges.push_back({BT::PREDATORS, 0, 0, 1, false});
    // The added badge has a target of 1, so an amount of 50 would show at once if it were counted.
    // It is removed again so that the list can be compared with the copy taken earlier.
    s.bm->BadgeCurrentIncrement(BT::PREDATORS, 50);
    s.gm->Badges.pop_back();
    EXPECT_EQ(s.gm->Badges, before);
    EXPECT_TRUE(s.ui->topNotifications.empty());
    EXPECT_EQ(s.ui->badgeTileUpdates[static_cast<int>(BT::PREDATORS)], 0);
    // A new player before the list exists: nothing to count.
    s.gm->Badges.clear();
    // An increment must not create the badge it fails to find.
    s.bm->BadgeCurrentIncrement(BT::DASH, 1);
    EXPECT_TRUE(s.gm->Badges.empty());
}

TEST_F(Badges, DamagedStoredBadgesStopClimbingInsteadOfMisbehaving) {
    // A badge of a type the table does not know earns one rarity and then stops.
    s.gm->Badges.push_back({static_cast<BT>(12), 0, 0, 2, false});
    // Taken after the push_back, which may move the list's storage. Nothing below adds to the
    // list, so this reference and the later ones stay valid.
    Badge& odd = s.gm->Badges.back();
    s.bm->BadgeCurrentIncrement(static_cast<BT>(12), 3);
    // 0 + 3 passes the target of 2 and earns rarity 1. With no row for the next target, the old
    // one stays and the flag stops further steps.
    EXPECT_EQ(odd, (Badge{static_cast<BT>(12), 1, 3, 2, true}));
    // A total near the 32-bit limit is held there rather than wrapping.
    Badge& score = Get(BT::TOTALSCORE);
    // Only 47 below the largest 32-bit value, so adding 1000 would overflow without the limit.
    score = {BT::TOTALSCORE, 5, 2147483600, 5000, true};
    s.bm->BadgeCurrentIncrement(BT::TOTALSCORE, 1000);
    EXPECT_EQ(score.Current, 2147483647);
    // A SPONSOR count stored past its target still earns the step.
    Badge& sponsor = Get(BT::SPONSOR);
    sponsor = {BT::SPONSOR, 0, 4, 1, false};
    s.bm->BadgeCurrentIncrement(BT::SPONSOR, 1);
    // The count goes from 4 to 5 against a target of 1, so the step must test for at least the
    // target, not equality. One step is taken although 5 is also past the targets 2 and 3.
    EXPECT_EQ(sponsor, (Badge{BT::SPONSOR, 1, 5, 2, false}));
}

TEST(BadgePictures, BasePathAndRarity) {
    struct Case {
        Badge badge;
        const char* path;
    } cases[] = {
        {{BT::TOTALSCORE, 0, 0, 100, false}, "Textures/Badges/Score/scoreBadge1"},
        {{BT::TOTALSCORE, 1, 0, 500, false}, "Textures/Badges/Score/scoreBadge1"},
        {{BT::TOTALTURTLES, 2, 0, 0, false}, "Textures/Badges/Turtle/turtleBadge2"},
        {{BT::GAMESPLAYED, 3, 0, 0, false}, "Textures/Badges/Game/gameBadge3"},
        {{BT::TIMEPLAYED, 4, 0, 0, false}, "Textures/Badges/Time/timeBadge4"},
        {{BT::TOTALDAYS, 5, 0, 0, true}, "Textures/Badges/Calendar/calendarBadge5"},
        {{BT::BOUNCE, 1, 0, 0, false}, "Textures/Badges/Bounce/bounceBadge1"},
        {{BT::DASH, 5, 0, 0, true}, "Textures/Badges/Dash/dashBadge5"},
        {{BT::DEATH, 2, 0, 0, false}, "Textures/Badges/Death/deathBadge2"},
        {{BT::SPONSOR, 3, 0, 0, true}, "Textures/Badges/Money/moneyBadge3"},
        {{BT::PREDATORS, 1, 0, 0, false}, "Textures/Badges/Turtle/turtleBadge1"},
        {{static_cast<BT>(77), 2, 0, 0, false}, "Textures/Badges/Turtle/turtleBadge2"},
        // Stored rarities out of range show the nearest picture that exists.
        {{BT::SPONSOR, 5, 0, 0, true}, "Textures/Badges/Money/moneyBadge3"},
        {{BT::DASH, 9, 0, 0, true}, "Textures/Badges/Dash/dashBadge5"},
        {{BT::DEATH, -4, 0, 0, false}, "Textures/Badges/Death/deathBadge1"},
    };
    // The rarity is the number at the end of the path, held between 1 and the type's last picture,
    // 3 for SPONSOR and 5 for DASH; so rarity 0 shares picture 1. PREDATORS and unknown types fall
    // back to the turtle pictures.
    for (const Case& k : cases) EXPECT_EQ(BadgesManager::PicturePath(k.badge), k.path);
}

}  // namespace
