// Challenge progress: drawing from the batch, advancing from the run's events, completing,
// skipping, the one-run and combo resets, the start-up and the level progress.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "challenge_fixture.h"

namespace {

using progression_test::ProgressionScene;
using CT = ChallengeType;

// The three kinds that need a minimum level before they can be drawn. A new player starts at level
// 1, below each of those minimums, so the first draw must not contain one.
bool IsCustomization(CT t) {
    return t == CT::CHANGE_PLANKTON_COLOR || t == CT::CHANGE_PLANKTON_TRAIL ||
           t == CT::CHANGE_BACK_COLOR;
}

// A set drops duplicates, so a size of 3 proves that the three rows hold three different kinds.
std::set<CT> RowTypes(const ChallengeManager& cm) {
    std::set<CT> s;
    for (const Challenge& c : cm.activeChallenges) s.insert(c.Type);
    return s;
}

TEST(ChallengeStart, NewPlayerGetsThreeDistinctFreshChallenges) {
    // The first draw is random, so a rule that held for one seed could be luck. Each seed gets its
    // own scene, whose constructor seeds the generator before anything is drawn.
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        ProgressionScene s(seed);
        s.cm->currentChallengeLevel = 7;  // a stale value: a new player starts at level 1
        s.cm->currentLevelProgress = 0.6f;
        // The scene has no active rows yet, which is what marks the player as new: the level and
        // progress set above are thrown away and three rows are drawn.
        s.cm->ProcessLoadedGameData();
        ASSERT_EQ(s.cm->activeChallenges.size(), 3u);
        EXPECT_EQ(RowTypes(*s.cm).size(), 3u);
        for (const Challenge& c : s.cm->activeChallenges) {
            EXPECT_NE(c.Type, CT::SCORE_TOTAL);
            EXPECT_FALSE(IsCustomization(c.Type));
            EXPECT_FALSE(c.Description.empty());
        }
        EXPECT_EQ(s.cm->currentChallengeLevel, 1);
        EXPECT_EQ(s.cm->currentLevelProgress, 0.0f);
        // The 46 templates less the three drawn rows leave 43, because a drawn entry is taken out
        // of the batch.
        EXPECT_EQ(s.cm->challengeBatch.size(), 43u);
        EXPECT_EQ(s.cm->challengeTemplates.size(), 46u);
        // 0.35 is the level 1 value. Had it been worked out from the stale level before the reset,
        // levels 1 to 9 would still agree, so this checks the value and not the order.
        EXPECT_FLOAT_EQ(s.cm->challengeCompletionValue, 0.35f);
        EXPECT_EQ(s.ui->progressBarUpdates, 1);
    }
}

// Colour unlocks at level 2, trail at level 4 and background at level 6. The table has the level
// just before and just after each step, so a limit that is off by one fails.
TEST(ChallengeDraw, CustomizationKindsUnlockWithTheLevel) {
    struct Case {
        int level;
        bool color, trail, back;
    } cases[] = {
        {1, false, false, false}, {2, true, false, false}, {3, true, false, false},
        {4, true, true, false},   {5, true, true, false},  {6, true, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        ProgressionScene s;
        // ProcessLoadedGameData is not called here, since it would reset the level for a scene
        // without rows. The templates, the level and the batch are therefore set by hand, and the
        // level comes before SetRows because targets depend on it.
        s.cm->FillTemplates();
        s.cm->currentChallengeLevel = k.level;
        s.cm->challengeBatch = s.cm->challengeTemplates;
        s.SetRows(CT::GAME_DIE, CT::GAME_REVIVE, CT::TURTLES_TOTAL);
        std::set<CT> drawn;
        // Each draw uses up one entry, so 600 draws go through a batch of 46 about thirteen times.
        // An unlocked kind that never turns up is then a real failure and not bad luck.
        for (int d = 0; d < 600; ++d) {
            s.cm->ReplaceSingleChallenge(0);
            drawn.insert(s.cm->activeChallenges[0].Type);
        }
        // The comparison works in both directions: a locked kind must never have been drawn, and
        // an unlocked one must have been drawn at least once.
        EXPECT_EQ(drawn.count(CT::CHANGE_PLANKTON_COLOR) == 1, k.color);
        EXPECT_EQ(drawn.count(CT::CHANGE_PLANKTON_TRAIL) == 1, k.trail);
        EXPECT_EQ(drawn.count(CT::CHANGE_BACK_COLOR) == 1, k.back);
    }
}

TEST(ChallengeDraw, ReplacingARowNeverYieldsAnActiveKind) {
    ProgressionScene s(3);
    s.cm->ProcessLoadedGameData();
    // At level 8 the customization kinds are unlocked too, so they take part in the draws. The
    // level is raised after the start-up call, which puts a new player back at level 1.
    s.cm->currentChallengeLevel = 8;
    for (int d = 0; d < 500; ++d) {
        // The set is taken before the draw, so it includes the kind of the row being replaced: a
        // row may not get its own kind back either.
        const std::set<CT> before = RowTypes(*s.cm);
        // Copied by value, because the rows are about to change. The outer two must keep their
        // kind and their place while the middle one is redrawn.
        const CT row1 = s.cm->activeChallenges[0].Type, row3 = s.cm->activeChallenges[2].Type;
        s.cm->ReplaceSingleChallenge(1);
        const Challenge& c = s.cm->activeChallenges[1];
        ASSERT_EQ(before.count(c.Type), 0u) << static_cast<int>(c.Type);
        ASSERT_EQ(s.cm->activeChallenges[0].Type, row1);
        ASSERT_EQ(s.cm->activeChallenges[2].Type, row3);
        ASSERT_EQ(c.CurrentValue, 0);
        ASSERT_FALSE(c.Completed);
    }
}

TEST(ChallengeDraw, TheDrawnEntryLeavesTheBatchAndStartsAfresh) {
    ProgressionScene s;
    s.cm->FillTemplates();
    s.SetRows(CT::GAME_DIE, CT::GAME_REVIVE, CT::TURTLES_TOTAL);
    // A stored batch entry with progress and a completion: both are cleared when drawn. The
    // other entries share the kinds of the rows, so it is the only eligible one.
    s.cm->challengeBatch = {{CT::BOUNCE_ONERUN, "old", 9, 3, true, true},
                            {CT::GAME_DIE, "", 0, 0, false, false},
                            {CT::GAME_REVIVE, "", 0, 0, false, false},
                            {CT::TURTLES_TOTAL, "", 0, 0, false, false},
                            {CT::GAME_DIE, "", 0, 0, false, false}};
    // Level 1 fixes the range that the new target is checked against below.
    s.cm->currentChallengeLevel = 1;
    s.cm->ReplaceSingleChallenge(2);
    const Challenge& c = s.cm->activeChallenges[2];
    ASSERT_EQ(c.Type, CT::BOUNCE_ONERUN);
    EXPECT_EQ(c.CurrentValue, 0);
    EXPECT_FALSE(c.Completed);
    // Five entries less the drawn one. The repeated GAME_DIE entry keeps four in the batch, and
    // with that many left no refill is expected, even though two active kinds are among them.
    EXPECT_EQ(s.cm->challengeBatch.size(), 4u);
    for (const Challenge& b : s.cm->challengeBatch) EXPECT_NE(b.Type, c.Type);
    // The one-run flag survives the draw, while the target of 3 and the text "old" are replaced by
    // ones made for the current level.
    EXPECT_TRUE(c.IsOneRun);
    EXPECT_GE(c.RequiredValue, 11);
    EXPECT_LE(c.RequiredValue, 20);
    EXPECT_EQ(c.Description,
              "Bounce " + std::to_string(c.RequiredValue) + " times in one run in any mode.");
}

// A refill puts back the full set of 46 templates. When it follows the draw the batch ends at 46;
// when it has to come first, because nothing could be drawn, the draw then takes one and leaves
// 45.
TEST(ChallengeDraw, BatchRefills) {
    const Challenge start{CT::GAME_START, "", 0, 0, false, false};
    const Challenge die{CT::GAME_DIE, "", 0, 0, false, false};
    const Challenge revive{CT::GAME_REVIVE, "", 0, 0, false, false};
    const Challenge chest{CT::FIND_CHEST, "", 0, 0, false, false};
    // Same kind as row 1 in the loop below, so this entry counts as active and cannot be drawn.
    const Challenge bounceTotal{CT::BOUNCE_TOTAL, "", 0, 0, false, false};
    // Locked at level 1, as trails unlock at level 4. With bounceTotal it makes a batch that has
    // entries but none that can be drawn.
    const Challenge trail{CT::CHANGE_PLANKTON_TRAIL, "", 0, 0, false, false};
    struct Case {
        const char* name;
        std::vector<Challenge> batch;
        std::size_t after;  // batch size after replacing row 2
    } cases[] = {
        // Three left, one of them active: after the draw two remain with an active kind.
        {"two left with an active kind", {start, die, bounceTotal}, 46},
        {"two left, none active", {start, die, revive}, 2},
        {"three left, none active", {start, die, revive, chest}, 3},
        {"emptied by the draw", {start}, 46},
        // Nothing eligible (an active kind, a locked customization): refilled, then drawn.
        {"nothing eligible", {bounceTotal, trail}, 45},
        {"empty", {}, 45},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ProgressionScene s;
        s.cm->FillTemplates();
        s.cm->currentChallengeLevel = 1;
        s.SetRows(CT::BOUNCE_TOTAL, CT::SCORE_ONERUN, CT::TURTLES_TOTAL);
        // Set after SetRows and FillTemplates, so that the draw sees exactly the entries of the
        // case.
        s.cm->challengeBatch = k.batch;
        s.cm->ReplaceSingleChallenge(1);
        EXPECT_EQ(s.cm->challengeBatch.size(), k.after);
        EXPECT_EQ(RowTypes(*s.cm).size(), 3u);
        const CT got = s.cm->activeChallenges[1].Type;
        // The replaced kind must stay out even after a refill has put it back in the batch.
        EXPECT_NE(got, CT::SCORE_ONERUN);
        EXPECT_NE(got, CT::CHANGE_PLANKTON_TRAIL);
    }
}

// Positions here count from 0, so 0 to 2 are valid. The values -1 and 3 sit just outside on each
// side.
TEST(ChallengeDraw, RowsThatDoNotExistAreIgnored) {
    ProgressionScene s;
    s.cm->FillTemplates();
    s.SetRows(CT::GAME_DIE, CT::GAME_REVIVE, CT::TURTLES_TOTAL);
    s.cm->challengeBatch = s.cm->challengeTemplates;
    const auto rows = s.cm->activeChallenges;
    for (int p : {-1, 3, 1000}) s.cm->ReplaceSingleChallenge(p);
    EXPECT_EQ(s.cm->activeChallenges, rows);
    // Still the full 46: a refused position must not use up a batch entry.
    EXPECT_EQ(s.cm->challengeBatch.size(), 46u);
}

// GoogleTest builds a new fixture for each test, so every test here starts with an empty folder
// and no progress file.
class ChallengeRun : public ::testing::Test {
protected:
    // Row 1 holds `type` with the given target, rows 2 and 3 kinds that the events below leave
    // alone.
    Challenge& Row(CT type, int required) {
        // SetRows clears and refills the vector, so a reference from an earlier call must not be
        // used after this one. Tests that need a second row setup take a new reference.
        s.SetRows(type, CT::FIND_STARFISH, CT::FIND_TRIDENT);
        // Written last, because SetRows has just filled in a target for the level.
        s.cm->activeChallenges[0].RequiredValue = required;
        return s.cm->activeChallenges[0];
    }
    ProgressionScene s;
};

// The window runs from the target to ten above it: with a target of 12, scores 12 to 22 complete
// and 11 and 23 do not.
TEST_F(ChallengeRun, ScoreWindowCompletesOnlyInsideTheWindowAtADeath) {
    struct Case {
        int score;
        bool completes;
    } cases[] = {{11, false}, {12, true}, {17, true}, {22, true}, {23, false}, {0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.score);
        s.cm->currentChallengeLevel = 5;
        Challenge& c = Row(CT::GAME_DIE_SPECIFIC, 0);
        // Row has put 0 in the target. This call brings back the one that belongs to level 5,
        // which is 12 for this kind.
        s.cm->SetChallengeDescriptionAndRequiredValue(c);
        ASSERT_EQ(c.RequiredValue, 12);
        // Scoring only accumulates: even far past the target nothing completes.
        s.gm->isPlayingEndless = true;
        s.gm->CurrentScore = 0;
        s.gm->ScoreIncrement(40);
        EXPECT_FALSE(c.Completed);
        EXPECT_EQ(c.CurrentValue, 40);
        // The score is set directly, so the accumulated value stays at 40. The result can then
        // only follow the score at the moment of death.
        s.gm->CurrentScore = k.score;
        s.ui->topNotifications.clear();
        s.gm->GameOver();
        EXPECT_EQ(c.Completed, k.completes);
        // Completing sets the value to the target, here from 40 down to 12. A miss leaves the
        // accumulated 40 in place.
        EXPECT_EQ(c.CurrentValue, k.completes ? 12 : 40);
        EXPECT_EQ(s.ui->topNotifications.size(), k.completes ? 1u : 0u);
    }
}

// A score of 25 lies inside the window of a target of 20 in every case, so only the mode and the
// kind of event decide the result.
TEST_F(ChallengeRun, ScoreWindowsAreTestedByMode) {
    struct Case {
        CT type;
        bool endless;
        bool atRevive;
        bool completes;
    } cases[] = {
        {CT::GAME_DIE_SPECIFIC_ENDLESS, true, false, true},
        {CT::GAME_DIE_SPECIFIC_ENDLESS, false, false, false},
        {CT::GAME_DIE_SPECIFIC_GATERUN, false, false, true},
        {CT::GAME_DIE_SPECIFIC_GATERUN, true, false, false},
        {CT::GAME_REVIVE_SPECIFIC, false, true, true},
        {CT::GAME_REVIVE_SPECIFIC_ENDLESS, true, true, true},
        {CT::GAME_REVIVE_SPECIFIC_ENDLESS, false, true, false},
        {CT::GAME_REVIVE_SPECIFIC_GATERUN, false, true, true},
        {CT::GAME_REVIVE_SPECIFIC_GATERUN, true, true, false},
        // A death does not complete a revive window, nor a revive a death window.
        {CT::GAME_REVIVE_SPECIFIC, true, false, false},
        {CT::GAME_DIE_SPECIFIC, true, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(k.type) << (k.endless ? " E" : " G")
                                        << (k.atRevive ? " revive" : " death"));
        Challenge& c = Row(k.type, 20);
        s.gm->isPlayingEndless = k.endless;
        s.gm->CurrentScore = 25;
        if (k.atRevive)
            s.gm->RevivePlayer();
        else
            s.gm->GameOver();
        EXPECT_EQ(c.Completed, k.completes);
    }
}

// The count at death must equal the target: with a target of 3, both 2 and 4 fail, while 5 saved
// and 2 departed gives 3 and completes. The last case has the right count in the wrong mode.
TEST_F(ChallengeRun, DieWithTurtlesNeedsTheExactCountInEndless) {
    struct Case {
        int saved, departed;
        bool endless;
        bool completes;
    } cases[] = {
        {3, 0, true, true}, {2, 0, true, false},  {4, 0, true, false},
        {5, 2, true, true}, {3, 0, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.saved << " - " << k.departed << (k.endless ? " E" : " G"));
        Challenge& c = Row(CT::GAME_DIE_TURTLES, 3);
        for (int i = 0; i < k.saved; ++i) s.cm->UpdateChallengeProgress(CT::GAME_DIE_TURTLES, 1);
        EXPECT_FALSE(c.Completed);  // progress alone never completes it
        for (int i = 0; i < k.departed; ++i)
            s.cm->UpdateChallengeProgress(CT::GAME_DIE_TURTLES, -1);
        s.gm->isPlayingEndless = k.endless;
        s.gm->GameOver();
        EXPECT_EQ(c.Completed, k.completes);
        // Holds for misses as well: a death that does not complete the challenge leaves the net
        // count as it was.
        EXPECT_EQ(c.CurrentValue, k.saved - k.departed);
    }
}

// These kinds are decided at a death or a revive, so progress only adds up.
TEST_F(ChallengeRun, SevenKindsNeverCompleteFromProgress) {
    const CT kinds[] = {CT::GAME_DIE_SPECIFIC,           CT::GAME_DIE_SPECIFIC_ENDLESS,
                        CT::GAME_DIE_SPECIFIC_GATERUN,   CT::GAME_DIE_TURTLES,
                        CT::GAME_REVIVE_SPECIFIC,        CT::GAME_REVIVE_SPECIFIC_ENDLESS,
                        CT::GAME_REVIVE_SPECIFIC_GATERUN};
    for (CT t : kinds) {
        SCOPED_TRACE(static_cast<int>(t));
        Challenge& c = Row(t, 3);
        // Lands exactly on the target of 3, where a counting kind would complete. The next call
        // takes it to 53, which also shows that the value is not held at the target.
        s.cm->UpdateChallengeProgress(t, 3);
        s.cm->UpdateChallengeProgress(t, 50);
        EXPECT_FALSE(c.Completed);
        EXPECT_EQ(c.CurrentValue, 53);
    }
}

TEST_F(ChallengeRun, CountingKindsCompleteAtTheTargetAndStopThere) {
    Challenge& c = Row(CT::BOUNCE_TOTAL, 25);
    s.cm->UpdateChallengeProgress(CT::BOUNCE_TOTAL, 24);
    EXPECT_FALSE(c.Completed);
    // Progress alone writes nothing. The file first appears when the challenge completes.
    EXPECT_FALSE(s.SavedFile().has_value());
    s.cm->UpdateChallengeProgress(CT::BOUNCE_TOTAL, 5);  // overshoot is held at the target
    EXPECT_TRUE(c.Completed);
    EXPECT_EQ(c.CurrentValue, 25);
    ASSERT_EQ(s.ui->topNotifications.size(), 1u);
    EXPECT_EQ(s.ui->topNotifications[0],
              (BannerNotification{NotificationType::CHALLENGE, c.Description}));
    // Saved at once, completed.
    std::optional<GameData> saved = s.SavedFile();
    ASSERT_TRUE(saved && saved->Challenges);
    EXPECT_TRUE(saved->Challenges->ActiveChallenges[0].Completed);
    // A completed challenge receives no more progress and is announced once.
    s.cm->UpdateChallengeProgress(CT::BOUNCE_TOTAL, 7);
    // A direct second completion must be harmless too: no second banner and no change to the
    // value.
    s.cm->CompleteChallenge(c);
    EXPECT_EQ(c.CurrentValue, 25);
    EXPECT_EQ(s.ui->topNotifications.size(), 1u);
    // A kind with no active challenge changes nothing.
    const auto rows = s.cm->activeChallenges;
    s.cm->UpdateChallengeProgress(CT::SCORE_TOTAL, 100);
    EXPECT_EQ(s.cm->activeChallenges, rows);
}

TEST_F(ChallengeRun, ProgressNeverStaysBelowZero) {
    Challenge& c = Row(CT::TURTLES_FOLLOWING, 3);
    s.cm->UpdateChallengeProgress(CT::TURTLES_FOLLOWING, 1);
    s.cm->UpdateChallengeProgress(CT::TURTLES_FOLLOWING, -1);
    // A second decrease from 0 must not leave a hidden debt. From -1 the +3 below would only reach
    // 2 and miss the target of 3.
    s.cm->UpdateChallengeProgress(CT::TURTLES_FOLLOWING, -1);
    EXPECT_EQ(c.CurrentValue, 0);
    s.cm->UpdateChallengeProgress(CT::TURTLES_FOLLOWING, 3);
    EXPECT_TRUE(c.Completed);

    Challenge& d = Row(CT::GAME_DIE_TURTLES, 2);
    s.cm->UpdateChallengeProgress(CT::GAME_DIE_TURTLES, -4);
    EXPECT_EQ(d.CurrentValue, 0);
    // Progress far past the 32-bit range is held at its end rather than wrapping.
    Challenge& e = Row(CT::GAME_DIE_SPECIFIC, 12);
    // This kind does not complete from progress, so its value is not held at the target of 12 and
    // can reach the end of the range. One below the maximum plus 10 would overflow a 32-bit
    // integer.
    e.CurrentValue = std::numeric_limits<std::int32_t>::max() - 1;
    s.cm->UpdateChallengeProgress(CT::GAME_DIE_SPECIFIC, 10);
    EXPECT_EQ(e.CurrentValue, std::numeric_limits<std::int32_t>::max());
}

TEST_F(ChallengeRun, OneRunProgressIsLostAtTheEndOfARunUnlessCompleted) {
    s.SetRows(CT::SCORE_ONERUN, CT::SCORE_TOTAL, CT::BOUNCE_ONERUN);
    auto& rows = s.cm->activeChallenges;
    rows[0].RequiredValue = 50;
    rows[1].RequiredValue = 500;
    rows[2].RequiredValue = 2;
    s.gm->isPlayingEndless = true;
    // One score event feeds both score rows. The 30 stays below their targets of 50 and 500, so
    // neither completes before the reset.
    s.gm->ScoreIncrement(30);
    s.cm->UpdateChallengeProgress(CT::BOUNCE_ONERUN, 2);
    ASSERT_TRUE(rows[2].Completed);
    s.cm->ResetOneRunProgress();
    // Only the first row loses its value: the second is not a one-run kind, and the third is
    // one-run but already completed.
    EXPECT_EQ(rows[0].CurrentValue, 0);
    EXPECT_EQ(rows[1].CurrentValue, 30);
    EXPECT_EQ(rows[2].CurrentValue, 2);
    EXPECT_TRUE(rows[2].Completed);
}

// Two gates, a reset and two more gates make four in total, yet the target of 3 is not met,
// because only gates since the last reset count.
TEST_F(ChallengeRun, GateComboCountsTheGatesOfOneDash) {
    Challenge& c = Row(CT::COMBO_GATERUN, 3);
    s.cm->UpdateChallengeProgress(CT::COMBO_GATERUN, 1);
    s.cm->UpdateChallengeProgress(CT::COMBO_GATERUN, 1);
    s.cm->ResetGateRunComboChallenge();  // a new dash
    EXPECT_EQ(c.CurrentValue, 0);
    s.cm->UpdateChallengeProgress(CT::COMBO_GATERUN, 1);
    s.cm->UpdateChallengeProgress(CT::COMBO_GATERUN, 1);
    EXPECT_FALSE(c.Completed);
    s.cm->UpdateChallengeProgress(CT::COMBO_GATERUN, 1);
    EXPECT_TRUE(c.Completed);
    s.cm->ResetGateRunComboChallenge();  // a completed combo keeps its count
    EXPECT_EQ(c.CurrentValue, 3);
}

TEST_F(ChallengeRun, SkippingCompletesARowWithoutCondition) {
    s.SetRows(CT::GAME_DIE_SPECIFIC, CT::BOUNCE_TOTAL, CT::FIND_CHEST);
    Challenge& c = s.cm->activeChallenges[1];
    c.CurrentValue = 3;
    // SkipChallenge counts rows from 1, unlike ReplaceSingleChallenge, so 2 means index 1.
    s.cm->SkipChallenge(2);
    EXPECT_TRUE(c.Completed);
    EXPECT_EQ(c.CurrentValue, c.RequiredValue);
    ASSERT_EQ(s.ui->topNotifications.size(), 1u);
    EXPECT_EQ(s.ui->topNotifications[0].Type, NotificationType::CHALLENGE);
    EXPECT_EQ(s.ui->topNotifications[0].Description, c.Description);
    std::optional<GameData> saved = s.SavedFile();
    ASSERT_TRUE(saved && saved->Challenges);
    EXPECT_TRUE(saved->Challenges->ActiveChallenges[1].Completed);
    s.cm->SkipChallenge(1);  // a score window too
    EXPECT_TRUE(s.cm->activeChallenges[0].Completed);
    // Outside 1 to 3, so ignored. Row 3 is the only one still open, which makes it the one that
    // would show a wrong hit.
    for (int n : {0, 4, -3}) s.cm->SkipChallenge(n);
    EXPECT_FALSE(s.cm->activeChallenges[2].Completed);
    EXPECT_EQ(s.ui->topNotifications.size(), 2u);
}

TEST(ChallengeStart, ReturningPlayerGetsNewTargetsAndCompletionsAtStart) {
    ProgressionScene s(11);
    s.cm->currentChallengeLevel = 1;
    s.cm->currentLevelProgress = 0.7f;
    s.cm->challengeBatch = {{CT::FIND_CHEST, "", 0, 0, false, false}};
    // Having stored rows is what marks a returning player: level progress and batch are kept, and
    // no new rows are drawn.
    s.cm->activeChallenges = {
        // Stored progress beyond any new target: completed at start, with its banner.
        {CT::BOUNCE_TOTAL, "Bounce 90 times.", 80, 90, false, false},
        // Completed and waiting: keeps its completion, gets a new text and target.
        {CT::SCORE_TOTAL, "Get a total score of 60.", 60, 60, false, true},
        // One-run progress is cleared at start.
        {CT::SCORE_ONERUN, "Get a score of 12 in one run in any mode.", 9, 12, true, false},
    };
    s.cm->ProcessLoadedGameData();
    const auto& rows = s.cm->activeChallenges;
    EXPECT_EQ(s.cm->currentLevelProgress, 0.7f);
    EXPECT_EQ(s.cm->challengeBatch.size(), 1u);

    EXPECT_TRUE(rows[0].Completed);
    // The new target at level 1 is at most 41, so the stored 80 is past it. The row completes and
    // its value is brought down to the new target.
    EXPECT_LE(rows[0].RequiredValue, 41);
    EXPECT_EQ(rows[0].CurrentValue, rows[0].RequiredValue);
    EXPECT_EQ(rows[0].Description, "Bounce " + std::to_string(rows[0].RequiredValue) + " times.");
    // One banner for two completed rows: the second was completed before the start and is not
    // announced again.
    ASSERT_EQ(s.ui->topNotifications.size(), 1u);
    EXPECT_EQ(s.ui->topNotifications[0].Description, rows[0].Description);
    std::optional<GameData> saved = s.SavedFile();
    ASSERT_TRUE(saved && saved->Challenges);
    EXPECT_TRUE(saved->Challenges->ActiveChallenges[0].Completed);

    EXPECT_TRUE(rows[1].Completed);
    // The stored 60 stays although the new target is at most 31, since a row that is already
    // completed does not go through completion again.
    EXPECT_EQ(rows[1].CurrentValue, 60);
    EXPECT_LE(rows[1].RequiredValue, 31);
    EXPECT_EQ(s.cm->GetChallengeDescriptionForUI(rows[1]),
              rows[1].Description + " (" + std::to_string(rows[1].RequiredValue - 60) + " left)");

    EXPECT_EQ(rows[2].CurrentValue, 0);
    EXPECT_FALSE(rows[2].Completed);
    EXPECT_EQ(s.ui->progressBarUpdates, 1);
}

// A kind without a text gets a target of 0, and its progress of 0 already meets that, so it
// completes at start instead of blocking the row. The other two rows only bring the count to
// three.
TEST(ChallengeStart, StoredTypeWithoutTextBecomesUnknownAndCompleted) {
    ProgressionScene s;
    s.cm->activeChallenges = {{CT::FIND_PREDATOR, "Find the predator.", 0, 1, false, false},
                              {CT::GAME_DIE, "", 0, 5, false, false},
                              {CT::GAME_REVIVE, "", 0, 5, false, false}};
    s.cm->ProcessLoadedGameData();
    const Challenge& c = s.cm->activeChallenges[0];
    EXPECT_EQ(c.Description, "Unknown challenge");
    EXPECT_EQ(c.RequiredValue, 0);
    EXPECT_TRUE(c.Completed);
}

TEST(ChallengeStart, DamagedStoredStateIsBroughtBackIntoRange) {
    struct Case {
        const char* name;
        int level;
        float progress;
        std::size_t rows;
    } cases[] = {
        {"one row", 4, 0.2f, 1},
        {"two rows", 4, 0.2f, 2},
        {"five rows", 4, 0.2f, 5},
        {"level zero", 0, 0.2f, 3},
        {"negative level", -20, 0.2f, 3},
        {"progress not a number", 4, std::numeric_limits<float>::quiet_NaN(), 3},
        {"negative progress", 4, -1.0f, 3},
    };
    // Five different kinds, so the longest case can fill its rows without a duplicate.
    const CT kinds[] = {CT::GAME_DIE, CT::GAME_REVIVE, CT::TURTLES_TOTAL, CT::FIND_CHEST,
                        CT::FIND_SPATULA};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ProgressionScene s;
        s.cm->currentChallengeLevel = k.level;
        s.cm->currentLevelProgress = k.progress;
        for (std::size_t i = 0; i < k.rows; ++i)
            s.cm->activeChallenges.push_back({kinds[i], "", 0, 0, false, false});
        s.cm->ProcessLoadedGameData();
        ASSERT_EQ(s.cm->activeChallenges.size(), 3u);
        EXPECT_EQ(RowTypes(*s.cm).size(), 3u);
        // Stored rows keep their order: a short list is topped up behind them, and a long one
        // loses what comes after the third.
        for (std::size_t i = 0; i < std::min<std::size_t>(k.rows, 3); ++i)
            EXPECT_EQ(s.cm->activeChallenges[i].Type, kinds[i]);
        EXPECT_GE(s.cm->currentChallengeLevel, 1);
        // Checked apart from the sign, so that a progress that is not a number is reported as such
        // and infinity cannot pass as a value above 0.
        EXPECT_TRUE(std::isfinite(s.cm->currentLevelProgress));
        EXPECT_GE(s.cm->currentLevelProgress, 0.0f);
        for (const Challenge& c : s.cm->activeChallenges) EXPECT_FALSE(c.Description.empty());
    }
}

// The value drops by 0.05 at levels 10, 20 and 30 and then stays at 0.20, as level 500 shows. The
// cases sit on both sides of each step.
TEST(ChallengeLevels, CompletionValueFollowsTheLevel) {
    struct Case {
        int level;
        float value;
    } cases[] = {{1, 0.35f},  {9, 0.35f},  {10, 0.30f}, {19, 0.30f},
                 {20, 0.25f}, {29, 0.25f}, {30, 0.20f}, {500, 0.20f}};
    ProgressionScene s;
    for (const Case& k : cases) {
        s.cm->currentChallengeLevel = k.level;
        s.cm->UpdateChallengeCompletionValue();
        EXPECT_FLOAT_EQ(s.cm->challengeCompletionValue, k.value) << k.level;
    }
}

TEST(ChallengeLevels, CollectingThreeAtLevelOneGivesOnePointOFive) {
    ProgressionScene s;
    s.cm->currentChallengeLevel = 1;
    // Comes before the loop, because each UpdateLevelProgress adds the current completion value: 3
    // times 0.35 gives 1.05.
    s.cm->UpdateChallengeCompletionValue();
    s.cm->SetNewLevelProgress(0);
    for (int i = 0; i < 3; ++i) s.cm->UpdateLevelProgress();
    // Compared with a tolerance, as repeated float additions of 0.35 are not exact. The sum is
    // left above 1 here and is not wrapped by UpdateLevelProgress.
    EXPECT_NEAR(s.cm->currentLevelProgress, 1.05f, 1e-6f);
    // The bar holds one level: the level rises and 0.05 is carried.
    EXPECT_NEAR(s.cm->currentLevelProgress - 1.0f, 0.05f, 1e-6f);
}

TEST(ChallengeSave, TheStoredStateRoundTripsThroughTheProgressFile) {
    ProgressionScene s(5);
    s.cm->ProcessLoadedGameData();
    // Level, progress and one row's value are moved away from what a new player has, so a field
    // that is not stored cannot match by accident.
    s.cm->currentChallengeLevel = 12;
    s.cm->currentLevelProgress = 0.6f;
    s.cm->activeChallenges[1].CurrentValue = 2;
    s.gm->SaveGameData();
    std::optional<GameData> saved = s.SavedFile();
    ASSERT_TRUE(saved && saved->Challenges);
    EXPECT_EQ(*saved->Challenges, s.cm->GetChallengeData());

    // A second scene with its own folder and no rows, so whatever it returns must come from the
    // stored data handed to it.
    ProgressionScene t;
    t.cm->SetChallengeData(*saved->Challenges);
    EXPECT_EQ(t.cm->GetChallengeData(), s.cm->GetChallengeData());
}

}  // namespace
