// The challenge catalogue: the templates, the targets and sentences each kind gets from the
// challenge level, and the texts of the menu rows.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "challenge_fixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using progression_test::ProgressionScene;
using CT = ChallengeType;

// The order is part of the check: templates are compared with the table index by index, so a new
// kind has to be put in the same place in both.
TEST(ChallengeTemplates, FortySixInPoolOrderWithTheirOneRunFlags) {
    // The second value is the one-run flag. It does not simply follow the name: GAME_DIE_TURTLES
    // and COMBO_GATERUN are one-run kinds, while TURTLES_FOLLOWING is not.
    const std::pair<CT, bool> expected[] = {
        {CT::SCORE_TOTAL, false},
        {CT::SCORE_TOTAL_ENDLESS, false},
        {CT::SCORE_TOTAL_GATERUN, false},
        {CT::SCORE_ONERUN, true},
        {CT::SCORE_ONERUN_ENDLESS, true},
        {CT::SCORE_ONERUN_GATERUN, true},
        {CT::BOUNCE_TOTAL, false},
        {CT::BOUNCE_TOTAL_ENDLESS, false},
        {CT::BOUNCE_TOTAL_GATERUN, false},
        {CT::BOUNCE_ONERUN, true},
        {CT::BOUNCE_ONERUN_ENDLESS, true},
        {CT::BOUNCE_TOTAL_MUSHROOM, false},
        {CT::BOUNCE_ONERUN_MUSHROOM, true},
        {CT::TURTLES_TOTAL, false},
        {CT::TURTLES_ONERUN, true},
        {CT::TURTLES_FOLLOWING, false},
        {CT::GAME_START, false},
        {CT::GAME_START_ENDLESS, false},
        {CT::GAME_START_GATERUN, false},
        {CT::GAME_DIE, false},
        {CT::GAME_DIE_ENDLESS, false},
        {CT::GAME_DIE_GATERUN, false},
        {CT::GAME_DIE_SPECIFIC, false},
        {CT::GAME_DIE_SPECIFIC_ENDLESS, false},
        {CT::GAME_DIE_SPECIFIC_GATERUN, false},
        {CT::GAME_DIE_TURTLES, true},
        {CT::GAME_DIE_TOXIC, false},
        {CT::GAME_REVIVE, false},
        {CT::GAME_REVIVE_ENDLESS, false},
        {CT::GAME_REVIVE_GATERUN, false},
        {CT::GAME_REVIVE_SPECIFIC, false},
        {CT::GAME_REVIVE_SPECIFIC_ENDLESS, false},
        {CT::GAME_REVIVE_SPECIFIC_GATERUN, false},
        {CT::COMBO_GATERUN, true},
        {CT::FIND_CHEST, false},
        {CT::FIND_EASTERISLANDHEAD, false},
        {CT::FIND_MRDOBREL, false},
        {CT::FIND_PINEAPPLE, false},
        {CT::FIND_SECRETFORMULA, false},
        {CT::FIND_SPATULA, false},
        {CT::FIND_STARFISH, false},
        {CT::FIND_TRIDENT, false},
        {CT::FIND_KINGMUSHROOM, false},
        {CT::CHANGE_PLANKTON_COLOR, false},
        {CT::CHANGE_PLANKTON_TRAIL, false},
        {CT::CHANGE_BACK_COLOR, false},
    };
    ProgressionScene s;
    // A leftover entry of a kind that is not in the pool. FillTemplates has to replace the list;
    // if it only appended, there would be 47 entries and this one would come first.
    s.cm->challengeTemplates.push_back({CT::FIND_PREDATOR, "stale", 3, 4, true, true});
    s.cm->FillTemplates();
    const auto& t = s.cm->challengeTemplates;
    // Fatal, because the loop uses the index on both lists and would read past the end of the
    // table if there were more templates.
    ASSERT_EQ(t.size(), std::size(expected));
    for (std::size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(i);
        // A template carries just its kind and one-run flag. The sentence and the target are still
        // empty here; SetChallengeDescriptionAndRequiredValue fills them in from the challenge
        // level.
        EXPECT_EQ(t[i], (Challenge{expected[i].first, "", 0, 0, expected[i].second, false}));
    }
    for (const Challenge& c : t) {
        // This kind has a sentence and a target rule, as kKinds shows, yet it is not offered in
        // the pool.
        EXPECT_NE(c.Type, CT::BOUNCE_ONERUN_GATERUN);
        EXPECT_NE(c.Type, CT::FIND_PREDATOR);
    }
}

// Bounds of each target rule at the levels where the rules change, worked out by hand with the
// tuning values 15, 20 and 10.
struct Bounds {
    // Both ends are included: the tests expect lo and hi themselves to be drawn.
    int lo, hi;
};
// Levels 9, 19 and 29 stand next to 10, 20 and 30 because some rules jump there. The position in
// this list is also the column in kRuleBounds, so the two must change together.
constexpr int kLevels[] = {1, 5, 9, 10, 19, 20, 29, 30};
// Most rows add the level to a tuning value. R1 runs from 15 + level to twice that minus 1: level
// 5 gives 20 to 39. R2 starts at half of 15, rounded down, plus the level, and spans ten values: 7
// + 5 = 12 to 21. R3 and R4 use 20 and its half in the manner of R1, R5 and R6 a quarter and a
// half of 20 in the manner of R2, and R8 uses 10 like R1. R12 is the low end of R2 without a
// range.
const std::map<std::string, std::array<Bounds, 8>> kRuleBounds = {
    {"R1", {{{16, 31}, {20, 39}, {24, 47}, {25, 49}, {34, 67}, {35, 69}, {44, 87}, {45, 89}}}},
    {"R2", {{{8, 17}, {12, 21}, {16, 25}, {17, 26}, {26, 35}, {27, 36}, {36, 45}, {37, 46}}}},
    {"R3", {{{21, 41}, {25, 49}, {29, 57}, {30, 59}, {39, 77}, {40, 79}, {49, 97}, {50, 99}}}},
    {"R4", {{{11, 21}, {15, 29}, {19, 37}, {20, 39}, {29, 57}, {30, 59}, {39, 77}, {40, 79}}}},
    {"R5", {{{6, 15}, {10, 19}, {14, 23}, {15, 24}, {24, 33}, {25, 34}, {34, 43}, {35, 44}}}},
    {"R6", {{{11, 20}, {15, 24}, {19, 28}, {20, 29}, {29, 38}, {30, 39}, {39, 48}, {40, 49}}}},
    {"R7", {{{2, 4}, {2, 4}, {2, 4}, {4, 8}, {4, 8}, {10, 20}, {10, 20}, {10, 20}}}},
    {"R8", {{{11, 21}, {15, 29}, {19, 37}, {20, 39}, {29, 57}, {30, 59}, {39, 77}, {40, 79}}}},
    {"R9", {{{0, 1}, {2, 5}, {4, 9}, {7, 10}, {7, 10}, {7, 10}, {7, 10}, {10, 15}}}},
    {"R10", {{{2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {3, 5}}}},
    {"R11", {{{4, 8}, {4, 8}, {4, 8}, {4, 8}, {4, 8}, {4, 8}, {4, 8}, {4, 8}}}},
    {"R12", {{{8, 8}, {12, 12}, {16, 16}, {17, 17}, {26, 26}, {27, 27}, {36, 36}, {37, 37}}}},
    {"R13", {{{3, 6}, {3, 6}, {3, 6}, {3, 6}, {3, 6}, {3, 6}, {3, 6}, {3, 6}}}},
    {"R14", {{{2, 4}, {2, 4}, {2, 4}, {2, 4}, {2, 4}, {2, 4}, {2, 4}, {4, 7}}}},
    {"R15", {{{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}}},
};

// Every kind with a sentence: the text around the target and the rule. An empty `after` with
// rule R12 is the score-window form; rule R15 is a fixed sentence.
struct KindRow {
    // Each kind stands in the table once; the test loops over the rows, not over the enum.
    CT type;
    // Ends with the space before the number. For an R15 row this is the complete sentence.
    const char* before;
    const char* after;
    // A key of kRuleBounds. The lookup uses at(), so a misspelt name throws instead of quietly
    // adding an empty row.
    const char* rule;
};
const KindRow kKinds[] = {
    {CT::SCORE_TOTAL, "Get a total score of ", ".", "R1"},
    {CT::SCORE_TOTAL_ENDLESS, "Get a total score of ", " in Endless mode.", "R1"},
    {CT::SCORE_TOTAL_GATERUN, "Get a total score of ", " in Gaterun mode.", "R1"},
    {CT::SCORE_ONERUN, "Get a score of ", " in one run in any mode.", "R2"},
    {CT::SCORE_ONERUN_ENDLESS, "Get a score of ", " in one run in Endless mode.", "R2"},
    {CT::SCORE_ONERUN_GATERUN, "Get a score of ", " in one run in Gaterun mode.", "R2"},
    {CT::BOUNCE_TOTAL, "Bounce ", " times.", "R3"},
    {CT::BOUNCE_TOTAL_ENDLESS, "Bounce ", " times in Endless mode.", "R3"},
    {CT::BOUNCE_TOTAL_GATERUN, "Bounce ", " times in Gaterun mode.", "R4"},
    {CT::BOUNCE_TOTAL_MUSHROOM, "Hit ", " bouncy mushrooms.", "R5"},
    {CT::BOUNCE_ONERUN, "Bounce ", " times in one run in any mode.", "R6"},
    {CT::BOUNCE_ONERUN_ENDLESS, "Bounce ", " times in one run in Endless mode.", "R6"},
    {CT::BOUNCE_ONERUN_GATERUN, "Bounce ", " times in one run in Gaterun mode.", "R6"},
    {CT::BOUNCE_ONERUN_MUSHROOM, "Hit ", " bouncy mushrooms in one run.", "R7"},
    {CT::TURTLES_TOTAL, "Save ", " baby turtles.", "R8"},
    {CT::TURTLES_ONERUN, "Save ", " baby turtles in one run.", "R9"},
    {CT::TURTLES_FOLLOWING, "Have a following of ", " baby turtles at one time.", "R10"},
    {CT::GAME_START, "Play any mode ", " times.", "R11"},
    {CT::GAME_START_ENDLESS, "Play Endless mode ", " times.", "R11"},
    {CT::GAME_START_GATERUN, "Play Gaterun mode ", " times.", "R11"},
    {CT::GAME_DIE, "Die ", " times in any mode.", "R11"},
    {CT::GAME_DIE_ENDLESS, "Die ", " times in Endless mode.", "R11"},
    {CT::GAME_DIE_GATERUN, "Die ", " times in Gaterun mode.", "R11"},
    {CT::GAME_DIE_SPECIFIC, "Die in any mode while having score between ", "", "R12"},
    {CT::GAME_DIE_SPECIFIC_ENDLESS, "Die in Endless mode while having score between ", "", "R12"},
    {CT::GAME_DIE_SPECIFIC_GATERUN, "Die in Gaterun mode while having score between ", "", "R12"},
    {CT::GAME_DIE_TURTLES, "Die while having exactly ", " turtles following you.", "R10"},
    {CT::GAME_DIE_TOXIC, "Die by hitting toxic waste (green thingy).", "", "R15"},
    {CT::GAME_REVIVE, "Revive ", " times.", "R13"},
    {CT::GAME_REVIVE_ENDLESS, "Revive ", " times in Endless mode.", "R13"},
    {CT::GAME_REVIVE_GATERUN, "Revive ", " times in Gaterun mode.", "R13"},
    {CT::GAME_REVIVE_SPECIFIC, "Revive in any mode while having score between ", "", "R12"},
    {CT::GAME_REVIVE_SPECIFIC_ENDLESS, "Revive in Endless mode while having score between ", "",
     "R12"},
    {CT::GAME_REVIVE_SPECIFIC_GATERUN, "Revive in Gaterun mode while having score between ", "",
     "R12"},
    {CT::COMBO_GATERUN, "Get ", "x combo in Gaterun mode.", "R14"},
    {CT::FIND_SECRETFORMULA, "Find the secret formula in the bottle in Endless mode.", "", "R15"},
    {CT::FIND_MRDOBREL,
     "Find the evidence about Mr. Dobrel (handprint or footprint) in Endless mode.", "", "R15"},
    {CT::FIND_SPATULA, "Find the spatula in Endless mode.", "", "R15"},
    {CT::FIND_PINEAPPLE, "Find the pineapple under the sea in Endless mode.", "", "R15"},
    {CT::FIND_TRIDENT, "Find the trident in Endless mode.", "", "R15"},
    {CT::FIND_CHEST, "Find the treasure chest in Endless mode.", "", "R15"},
    {CT::FIND_EASTERISLANDHEAD, "Find the Easter Island head in Endless mode.", "", "R15"},
    {CT::FIND_STARFISH, "Find the starfish in Endless mode.", "", "R15"},
    {CT::FIND_KINGMUSHROOM,
     "Find the king mushroom in Endless mode. (The biggest mushroom you've ever seen)", "", "R15"},
    {CT::CHANGE_PLANKTON_COLOR, "Change Plankton color in Customizations Menu.", "", "R15"},
    {CT::CHANGE_PLANKTON_TRAIL, "Change Plankton trail in Customizations Menu.", "", "R15"},
    {CT::CHANGE_BACK_COLOR, "Change Background color in Customizations Menu.", "", "R15"},
};

// The sentences' endings after a count of one: the counted word in the singular. Every other
// ending reads the same for one.
const std::map<std::string, std::string> kAfterOne = {
    {" times.", " time."},
    {" times in Endless mode.", " time in Endless mode."},
    {" times in Gaterun mode.", " time in Gaterun mode."},
    {" times in one run in any mode.", " time in one run in any mode."},
    {" times in one run in Endless mode.", " time in one run in Endless mode."},
    {" times in one run in Gaterun mode.", " time in one run in Gaterun mode."},
    {" times in any mode.", " time in any mode."},
    {" bouncy mushrooms.", " bouncy mushroom."},
    {" bouncy mushrooms in one run.", " bouncy mushroom in one run."},
    {" baby turtles.", " baby turtle."},
    {" baby turtles in one run.", " baby turtle in one run."},
    {" baby turtles at one time.", " baby turtle at one time."},
    {" turtles following you.", " turtle following you."},
};

// Builds the sentence the game should show for target n, independently of the game's own code.
// With n = 12 an R12 row ends in "between 12 and 22.", and an R15 row ignores n.
std::string ExpectedText(const KindRow& k, int n) {
    const std::string rule = k.rule;
    if (rule == "R15") return k.before;
    if (rule == "R12") return k.before + std::to_string(n) + " and " + std::to_string(n + 10) + ".";
    // The map's keys are std::string, so the ending is compared by its characters and not by its
    // address. An ending that is not found, such as the one of the combo sentence, is kept for a
    // count of one too.
    const auto one = kAfterOne.find(k.after);
    return k.before + std::to_string(n) +
           (n == 1 && one != kAfterOne.end() ? one->second : k.after);
}

// Two checks work together: every draw must lie within the bounds, and over all draws both bounds
// must turn up. A range that is too narrow therefore fails just like one that is too wide.
TEST(ChallengeTargets, EveryKindAtTheLevelsWhereTheRulesChange) {
    ASSERT_EQ(std::size(kKinds), 47u);  // all 48 kinds but FIND_PREDATOR
    ProgressionScene s;
    constexpr int kDraws = 400;  // enough to meet both ends of the widest range (45 values)
    for (const KindRow& k : kKinds) {
        for (std::size_t li = 0; li < std::size(kLevels); ++li) {
            const int level = kLevels[li];
            // The same index picks the level and its column of bounds.
            const Bounds b = kRuleBounds.at(k.rule)[li];
            SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(k.type) << " level "
                                            << level << " " << k.rule);
            // Set directly on the manager, so no challenges have to be completed to reach the
            // level.
            s.cm->currentChallengeLevel = level;
            std::set<int> seen;
            for (int d = 0; d < kDraws; ++d) {
                // Filled with values unlike a fresh challenge, so the checks can tell what is
                // overwritten (the text and the 99) from what must stay (the 5 and the two flags).
                Challenge c{k.type, "old", 5, 99, true, false};
                Challenge& r = s.cm->SetChallengeDescriptionAndRequiredValue(c);
                // The result has to be the very object passed in, not a copy, so callers may use
                // either.
                ASSERT_EQ(&r, &c);
                ASSERT_GE(c.RequiredValue, b.lo);
                ASSERT_LE(c.RequiredValue, b.hi);
                // The sentence is checked against the target actually drawn, so the number in the
                // text and the stored one cannot drift apart.
                ASSERT_EQ(c.Description, ExpectedText(k, c.RequiredValue));
                // Progress, the one-run flag and the completion are not touched.
                ASSERT_EQ(c.CurrentValue, 5);
                // Holds for kinds whose template flag is false as well: the call leaves the flag
                // to the template.
                ASSERT_TRUE(c.IsOneRun);
                ASSERT_FALSE(c.Completed);
                seen.insert(c.RequiredValue);
            }
            // A std::set is sorted, so its first element is the smallest target drawn and its last
            // the largest.
            EXPECT_EQ(*seen.begin(), b.lo);
            EXPECT_EQ(*seen.rbegin(), b.hi);
        }
    }
}

TEST(ChallengeTargets, ACountOfOneReadsInTheSingular) {
    ProgressionScene s;
    s.cm->currentChallengeLevel = 1;
    struct Case {
        ChallengeType type;
        const char* text;
    };
    // At level 1 rule R9 gives 0 to 1, so this kind can reach a target of 1.
    const Case cases[] = {
        // The kinds whose first level can draw a target of 1; the others are covered where
        // their rules reach 1 by the test above.
        {CT::TURTLES_ONERUN, "Save 1 baby turtle in one run."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool seenOne = false;
        // Targets are random, so it draws until a 1 comes up and gives up after 400 tries.
        for (int d = 0; d < 400 && !seenOne; ++d) {
            Challenge ch{c.type, "", 0, 0, false, false};
            s.cm->SetChallengeDescriptionAndRequiredValue(ch);
            // The other possible target here is 0, which keeps the plural.
            if (ch.RequiredValue != 1) continue;
            seenOne = true;
            EXPECT_EQ(ch.Description, c.text);
        }
        // Without this check the test would pass without having compared any sentence.
        EXPECT_TRUE(seenOne) << "no target of 1 drawn at level 1";
    }
}

// 15 / 2 = 7, plus level 5 makes 12, and the window ends 10 higher at 22. The target stored is the
// lower end. This rule has no random part, so a single draw is enough.
TEST(ChallengeTargets, ScoreWindowTextAtLevelFive) {
    ProgressionScene s;
    s.cm->currentChallengeLevel = 5;
    Challenge c{CT::GAME_DIE_SPECIFIC, "", 0, 0, false, false};
    s.cm->SetChallengeDescriptionAndRequiredValue(c);
    EXPECT_EQ(c.Description, "Die in any mode while having score between 12 and 22.");
    EXPECT_EQ(c.RequiredValue, 12);
}

// Odd tuning values make the rounding visible. With level 1 the half of 21 gives 10 + 1 = 11, and
// the quarter of 23 gives 5 + 1 = 6; rounding up would give 12 and 7.
TEST(ChallengeTargets, TuningValuesAreHalvedAndQuarteredRoundingDown) {
    ProgressionScene s;
    s.cm->currentChallengeLevel = 1;
    s.cm->baseScore = 21;   // half 10
    s.cm->baseBounce = 23;  // half 11, quarter 5
    // Used whole, so the range is 3 + 1 = 4 up to 2 * 4 - 1 = 7.
    s.cm->baseTurtle = 3;
    struct Case {
        CT type;
        // Both included, as in Bounds. The score window has equal ends because its lower score is
        // fixed by the level.
        int lo, hi;
    } cases[] = {
        {CT::SCORE_TOTAL, 22, 43},          {CT::SCORE_ONERUN, 11, 20},
        {CT::GAME_DIE_SPECIFIC, 11, 11},    {CT::BOUNCE_TOTAL, 24, 47},
        {CT::BOUNCE_TOTAL_GATERUN, 12, 23}, {CT::BOUNCE_TOTAL_MUSHROOM, 6, 15},
        {CT::BOUNCE_ONERUN, 12, 21},        {CT::TURTLES_TOTAL, 4, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.type));
        std::set<int> seen;
        // The widest range here has 24 values (24 to 47), so 300 draws are ample to meet both
        // ends.
        for (int d = 0; d < 300; ++d) {
            Challenge c{k.type, "", 0, 0, false, false};
            seen.insert(s.cm->SetChallengeDescriptionAndRequiredValue(c).RequiredValue);
        }
        EXPECT_EQ(*seen.begin(), k.lo);
        EXPECT_EQ(*seen.rbegin(), k.hi);
    }
}

TEST(ChallengeTargets, KindsWithoutTextAreUnknownAndCompletedAtOnce) {
    ProgressionScene s;
    // 43 lies among the numbers 0 to 47 of the known kinds but has no sentence; the others lie
    // outside, below and above, up to the largest int.
    for (int v : {43, 48, 100, -1, 2147483647}) {
        SCOPED_TRACE(v);
        // Starts with a text, progress and a target, to show that the old text and target are
        // replaced while the progress of 4 stays.
        Challenge c{static_cast<CT>(v), "Find the predator", 4, 9, true, false};
        s.cm->SetChallengeDescriptionAndRequiredValue(c);
        EXPECT_EQ(c.Description, "Unknown challenge");
        EXPECT_EQ(c.RequiredValue, 0);
        // Such a row counts nothing that could ever finish it, so it is marked completed right
        // away, with a target of 0.
        EXPECT_TRUE(c.Completed);
        EXPECT_EQ(c.CurrentValue, 4);
        EXPECT_TRUE(c.IsOneRun);
        // The menu shows the bare text, without a "left" count, although progress and target are 4
        // and 0.
        EXPECT_EQ(s.cm->GetChallengeDescriptionForUI(c), "Unknown challenge");
    }
}

TEST(ChallengeTargets, AnEnormousLevelStaysWithinTheStoredRange) {
    // A level raised from the service's leaderboard is not bounded by the game itself.
    ProgressionScene s;
    // The largest int. Adding even a small tuning value to it in int arithmetic would overflow, so
    // the sums need a wider type or a limit.
    s.cm->currentChallengeLevel = 2147483647;
    for (const KindRow& k : kKinds) {
        Challenge c{k.type, "", 0, 0, false, false};
        s.cm->SetChallengeDescriptionAndRequiredValue(c);
        // A sum that had wrapped round would show up here as a negative target.
        EXPECT_GE(c.RequiredValue, 1) << static_cast<int>(k.type);
    }
    // The lower end stops at the largest int, while the upper end is printed 10 higher, beyond
    // what an int can hold. The text is written out because ExpectedText adds its 10 in int and
    // would overflow itself.
    Challenge w{CT::GAME_REVIVE_SPECIFIC, "", 0, 0, false, false};
    s.cm->SetChallengeDescriptionAndRequiredValue(w);
    EXPECT_EQ(w.Description,
              "Revive in any mode while having score between 2147483647 and 2147483657.");
}

// Goes through the kinds by number and not by name, so a change in the order of the enum shows up
// here too.
TEST(ChallengeRowText, RemainderForCountingKindsOnly) {
    ProgressionScene s;
    for (int v = 0; v <= 47; ++v) {
        SCOPED_TRACE(v);
        // Progress 3 of 10, so a counting kind has to show 10 - 3 = 7 left.
        const Challenge c{static_cast<CT>(v), "Text.", 3, 10, false, false};
        // The numbers between the two ranges, 23 to 26, and those from 31 on show their sentence
        // alone.
        const bool counting = v <= 22 || (v >= 27 && v <= 30);
        EXPECT_EQ(s.cm->GetChallengeDescriptionForUI(c), counting ? "Text. (7 left)" : "Text.");
    }
}

// The count is target minus progress, neither stopped at 0 nor affected by the completed flag: 20
// - 25 gives -5. In the last case 2147483647 minus the smallest int is 4294967295, which takes
// more than an int. That smallest int is written as -2147483647 - 1 because 2147483648 alone is
// not an int literal.
TEST(ChallengeRowText, ExamplesIncludingZeroAndNegativeRemainders) {
    struct Case {
        Challenge c;
        const char* text;
    } cases[] = {
        {{CT::BOUNCE_TOTAL, "Bounce 25 times.", 25, 25, false, true}, "Bounce 25 times. (0 left)"},
        {{CT::GAME_DIE_TOXIC, "Die by hitting toxic waste (green thingy).", 0, 1, false, false},
         "Die by hitting toxic waste (green thingy). (1 left)"},
        {{CT::SCORE_TOTAL, "Get a total score of 20.", 25, 20, false, true},
         "Get a total score of 20. (-5 left)"},
        {{CT::FIND_CHEST, "Find the treasure chest in Endless mode.", 0, 1, false, false},
         "Find the treasure chest in Endless mode."},
        {{CT::COMBO_GATERUN, "Get 3x combo in Gaterun mode.", 1, 3, true, false},
         "Get 3x combo in Gaterun mode."},
        {{CT::GAME_DIE_TURTLES, "Die while having exactly 2 turtles following you.", 1, 2, true,
          false},
         "Die while having exactly 2 turtles following you."},
        {{CT::SCORE_TOTAL, "Get a total score of 1.", -2147483647 - 1, 2147483647, false, false},
         "Get a total score of 1. (4294967295 left)"},
    };
    ProgressionScene s;
    for (const Case& k : cases) EXPECT_EQ(s.cm->GetChallengeDescriptionForUI(k.c), k.text);
}

// One set of widgets is used for all rows in turn, so each call must also undo what the call
// before it left, such as a visible check mark.
TEST(ChallengeRow, CompletedAndInProgressRows) {
    ProgressionScene s;
    // A completed row, an open row of a kind without a count, and an open counting row, at indexes
    // 0 to 2.
    s.cm->activeChallenges = {
        {CT::BOUNCE_TOTAL, "Bounce 25 times.", 25, 25, false, true},
        {CT::FIND_STARFISH, "Find the starfish in Endless mode.", 0, 1, false, false},
        {CT::GAME_REVIVE, "Revive 4 times.", 1, 4, false, false},
    };
    const engine::Color done{0, 1, 0, 1}, going{0.5f, 0.5f, 0.5f, 1};
    engine::GameObject& rowObject = s.scene.CreateObject("Row");
    // The scene owns the objects and their components; these are references into it, and the call
    // gets their addresses.
    auto& text = s.scene.CreateObject("Description", &rowObject).AddComponent<engine::ui::Text>();
    auto& back = s.scene.CreateObject("Back", &rowObject).AddComponent<engine::ui::Image>();
    engine::GameObject& check = s.scene.CreateObject("Check", &rowObject);

    // Hidden first, so that finding it active below proves the call switched it on.
    check.SetActive(false);
    s.cm->UpdateChallengeUI(&text, &check, &back, done, going, 0);
    EXPECT_EQ(text.text, "Bounce 25 times. (0 left)");
    EXPECT_TRUE(check.ActiveSelf());
    EXPECT_EQ(back.color, done);

    // Row 1 is still open, so the check mark shown for row 0 has to go and the background has to
    // change colour.
    s.cm->UpdateChallengeUI(&text, &check, &back, done, going, 1);
    EXPECT_EQ(text.text, "Find the starfish in Endless mode.");
    EXPECT_FALSE(check.ActiveSelf());
    EXPECT_EQ(back.color, going);

    // A menu without some of the widgets still gets the others filled.
    s.cm->UpdateChallengeUI(&text, nullptr, nullptr, done, going, 2);
    // Row 2 has progress 1 of 4, so 3 are left. The two null widgets are skipped.
    EXPECT_EQ(text.text, "Revive 4 times. (3 left)");
    s.cm->UpdateChallengeUI(nullptr, &check, &back, done, going, 0);
    // It was switched off by the call for row 1 and not passed in for row 2, so only this last
    // call can have made it active.
    EXPECT_TRUE(check.ActiveSelf());
    EXPECT_EQ(back.color, done);

    // Rows that do not exist leave the widgets as they are.
    for (int i : {-1, 3}) {
        text.text = "unchanged";
        // Neither of the two row colours, so any write to the background would be noticed.
        back.color = engine::Color::Black();
        s.cm->UpdateChallengeUI(&text, &check, &back, done, going, i);
        EXPECT_EQ(text.text, "unchanged");
        EXPECT_EQ(back.color, engine::Color::Black());
    }
}

}  // namespace
