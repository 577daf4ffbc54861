// The progression inside the started game: a new player's challenges and badges, a returning
// player's state taken from the progress file, and the minutes counted on the time badge.
#include <gtest/gtest.h>

#include "challenge_fixture.h"

namespace {

using progression_test::GameRun;
using CT = ChallengeType;
using BT = BadgeType;

TEST(GameStartProgression, NewPlayerGetsChallengesAndAnEmptyBadgeList) {
    GameRun run;
    run.RunUntil(0.1);
    ChallengeManager* cm = ChallengeManager::Instance();
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(cm && gm);
    ASSERT_EQ(cm->activeChallenges.size(), 3u);
    EXPECT_EQ(cm->currentChallengeLevel, 1);
    EXPECT_EQ(cm->challengeBatch.size(), 43u);
    std::vector<Badge> expected = BadgesManager::Instance()->CreateEmptyBadges();
    // The first start is a new day of play.
    for (Badge& b : expected)
        if (b.Type == BT::TOTALDAYS) b.Current = 1;
    EXPECT_EQ(gm->Badges, expected);
    EXPECT_TRUE(gm->SuperEasyMode);
}

TEST(GameStartProgression, ReturningPlayerContinuesFromTheProgressFile) {
    GameData d;
    d.Badges = {{BT::TOTALSCORE, 1, 480, 500, false},
                {BT::DEATH, 0, 4, 10, false},
                {BT::TIMEPLAYED, 2, 70, 120, false}};
    d.LastTimePlayed = *nrbf::DateTime::FromDate({2026, 5, 14});  // today: no new day
    ChallengeData c;
    c.CurrentLevel = 12;
    c.CurrentProgress = 0.6f;
    c.ActiveChallenges = {
        {CT::BOUNCE_TOTAL, "Bounce 90 times.", 80, 90, false, false},
        {CT::GAME_DIE, "Die 5 times in any mode.", 2, 5, false, false},
        {CT::SCORE_ONERUN, "Get a score of 19 in one run in any mode.", 9, 19, true, false},
    };
    c.CurrentBatch = {{CT::FIND_CHEST, "", 0, 0, false, false},
                      {CT::TURTLES_TOTAL, "", 0, 0, false, false}};
    d.Challenges = c;
    GameRun run(d);
    run.RunUntil(0.1);
    ChallengeManager* cm = ChallengeManager::Instance();
    UIManager* ui = UIManager::Instance();
    ASSERT_TRUE(cm && ui);
    EXPECT_EQ(cm->currentChallengeLevel, 12);
    EXPECT_FLOAT_EQ(cm->currentLevelProgress, 0.6f);
    EXPECT_FLOAT_EQ(ui->levelProgressBarValue, 0.6f);
    EXPECT_FLOAT_EQ(cm->challengeCompletionValue, 0.30f);
    EXPECT_EQ(cm->challengeBatch, c.CurrentBatch);
    const auto& rows = cm->activeChallenges;
    ASSERT_EQ(rows.size(), 3u);
    // New targets at level 12: bouncing 32 to 63 times is already met by the stored 80.
    EXPECT_TRUE(rows[0].Completed);
    EXPECT_EQ(rows[0].CurrentValue, rows[0].RequiredValue);
    EXPECT_GE(rows[0].RequiredValue, 32);
    EXPECT_LE(rows[0].RequiredValue, 63);
    ASSERT_EQ(ui->topNotifications.size(), 1u);
    EXPECT_EQ(ui->topNotifications[0].Description, rows[0].Description);
    EXPECT_EQ(rows[1].CurrentValue, 2);
    EXPECT_EQ(rows[2].CurrentValue, 0);  // one-run progress does not survive a restart
    // The completion at start is saved at once.
    std::optional<GameData> saved = run.SavedFile();
    ASSERT_TRUE(saved && saved->Challenges);
    ASSERT_EQ(saved->Challenges->ActiveChallenges.size(), 3u);
    EXPECT_EQ(saved->Challenges->ActiveChallenges[0], rows[0]);
    EXPECT_EQ(GameManager::Instance()->Badges, d.Badges);
}

TEST(GameStartProgression, EveryMinuteCountsOnTheTimeBadgeAndIsSaved) {
    GameRun run;
    run.RunUntil(59.5);
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    Badge* t = GameRun::Find(gm->Badges, BT::TIMEPLAYED);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Current, 0);
    run.RunUntil(60.5);
    EXPECT_EQ(t->Current, 1);
    std::optional<GameData> saved = run.SavedFile();
    ASSERT_TRUE(saved);
    const Badge* st = GameRun::Find(saved->Badges, BT::TIMEPLAYED);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->Current, 1);
    // The tenth minute ends the easy start and earns the first rarity.
    t->Current = 8;
    gm->SuperEasyMode = true;
    run.RunUntil(120.5);
    EXPECT_EQ(t->Current, 9);
    EXPECT_TRUE(gm->SuperEasyMode);
    run.RunUntil(180.5);
    EXPECT_EQ(t->Current, 10);
    EXPECT_EQ(t->Rarity, 1);
    EXPECT_EQ(t->Target, 60);
    EXPECT_FALSE(gm->SuperEasyMode);
}

}  // namespace
