/*
 * Answers what is fixed about a challenge kind from two constant tables: one lists the kinds that
 * can be drawn with their one-run flag, the other holds the sentence parts and the target rule.
 * ChallengeManager copies the first into its templates and looks up the second through TextOf
 * whenever it writes a sentence. The other queries sort kinds by number or by name, to tell how a
 * row is shown and how it completes. Nothing here changes at run time, so the order of calls does
 * not matter.
 */
#include "progression/ChallengeCatalogue.h"

#include <cstdint>

using CT = ChallengeType;
using R = ChallengeRule;

namespace {

// Order here is pool order, not the order of the kinds' values, so a position in this list must
// not be used as an index into kTexts. A list longer than kTemplateCount does not compile, but a
// shorter one is filled up with value-initialised entries, so change the count and the list
// together.
constexpr std::array<ChallengeCatalogue::Template, ChallengeCatalogue::kTemplateCount> kTemplates{{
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
}};

// Indexed by the kind's value; FIND_PREDATOR (43) has no sentence.
constexpr ChallengeText kTexts[48] = {
    {"Get a total score of ", ".", R::R1},
    {"Get a total score of ", " in Endless mode.", R::R1},
    {"Get a total score of ", " in Gaterun mode.", R::R1},
    {"Get a score of ", " in one run in any mode.", R::R2},
    {"Get a score of ", " in one run in Endless mode.", R::R2},
    {"Get a score of ", " in one run in Gaterun mode.", R::R2},
    {"Bounce ", " times.", R::R3},
    {"Bounce ", " times in Endless mode.", R::R3},
    {"Bounce ", " times in Gaterun mode.", R::R4},
    {"Hit ", " bouncy mushrooms.", R::R5},
    {"Bounce ", " times in one run in any mode.", R::R6},
    {"Bounce ", " times in one run in Endless mode.", R::R6},
    {"Bounce ", " times in one run in Gaterun mode.", R::R6},
    {"Hit ", " bouncy mushrooms in one run.", R::R7},
    {"Save ", " baby turtles.", R::R8},
    {"Save ", " baby turtles in one run.", R::R9},
    {"Have a following of ", " baby turtles at one time.", R::R10},
    {"Play any mode ", " times.", R::R11},
    {"Play Endless mode ", " times.", R::R11},
    {"Play Gaterun mode ", " times.", R::R11},
    {"Die ", " times in any mode.", R::R11},
    {"Die ", " times in Endless mode.", R::R11},
    {"Die ", " times in Gaterun mode.", R::R11},
    {"Die in any mode while having score between ", "", R::R12},
    {"Die in Endless mode while having score between ", "", R::R12},
    {"Die in Gaterun mode while having score between ", "", R::R12},
    {"Die while having exactly ", " turtles following you.", R::R10},
    {"Die by hitting toxic waste (green thingy).", "", R::R15},
    {"Revive ", " times.", R::R13},
    {"Revive ", " times in Endless mode.", R::R13},
    {"Revive ", " times in Gaterun mode.", R::R13},
    {"Revive in any mode while having score between ", "", R::R12},
    {"Revive in Endless mode while having score between ", "", R::R12},
    {"Revive in Gaterun mode while having score between ", "", R::R12},
    {"Get ", "x combo in Gaterun mode.", R::R14},
    {"Find the secret formula in the bottle in Endless mode.", "", R::R15},
    {"Find the evidence about Mr. Dobrel (handprint or footprint) in Endless mode.", "", R::R15},
    {"Find the spatula in Endless mode.", "", R::R15},
    {"Find the pineapple under the sea in Endless mode.", "", R::R15},
    {"Find the trident in Endless mode.", "", R::R15},
    {"Find the treasure chest in Endless mode.", "", R::R15},
    {"Find the Easter Island head in Endless mode.", "", R::R15},
    {"Find the starfish in Endless mode.", "", R::R15},
    {nullptr, nullptr, R::R15},  // FIND_PREDATOR
    {"Find the king mushroom in Endless mode. (The biggest mushroom you've ever seen)", "", R::R15},
    {"Change Plankton color in Customizations Menu.", "", R::R15},
    {"Change Plankton trail in Customizations Menu.", "", R::R15},
    {"Change Background color in Customizations Menu.", "", R::R15},
};

// Gives the kind as a signed number so that callers can range-check it; a kind read from stored
// data need not be one of the named values.
int32_t Value(ChallengeType t) {
    return static_cast<int32_t>(t);
}

}  // namespace

const std::array<ChallengeCatalogue::Template, ChallengeCatalogue::kTemplateCount>&
ChallengeCatalogue::Templates() {
    return kTemplates;
}

const ChallengeText* ChallengeCatalogue::TextOf(ChallengeType type) {
    int32_t v = Value(type);
    // The range test must come first, since it guards the table access after it. 47 is the last
    // index of the 48 entries, and a null sentence marks a kind with a slot but no text. The
    // pointer returned leads into the constant table and stays valid.
    if (v < 0 || v > 47 || kTexts[v].before == nullptr) return nullptr;
    return &kTexts[v];
}

bool ChallengeCatalogue::ShowsRemainder(ChallengeType type) {
    int32_t v = Value(type);
    // Tied to the numeric values of the kinds, as kTexts is, so a kind inserted among them shifts
    // both. Kind 22 (deaths in Gaterun mode) shows a remainder; 23 to 26 (score windows and an
    // exact turtle count) do not.
    return (v >= 0 && v <= 22) || (v >= 27 && v <= 30);
}

bool ChallengeCatalogue::IsScoreWindow(ChallengeType type) {
    // The same six kinds carry rule R12 in kTexts. Keep both places in step, or a sentence would
    // name a window that CompleteChallenge does not test.
    switch (type) {
        case CT::GAME_DIE_SPECIFIC:
        case CT::GAME_DIE_SPECIFIC_ENDLESS:
        case CT::GAME_DIE_SPECIFIC_GATERUN:
        case CT::GAME_REVIVE_SPECIFIC:
        case CT::GAME_REVIVE_SPECIFIC_ENDLESS:
        case CT::GAME_REVIVE_SPECIFIC_GATERUN:
            return true;
        default:
            return false;
    }
}

bool ChallengeCatalogue::CompletesFromProgress(ChallengeType type) {
    // GAME_DIE_TURTLES with target 3 needs exactly 3 at the death, so passing 3 on the way to 5
    // must not complete it.
    return !IsScoreWindow(type) && type != CT::GAME_DIE_TURTLES;
}
