#pragma once

#include <array>

#include "progression/ChallengeType.h"

// How the target of a freshly drawn challenge follows from the challenge level. The draws and
// numbers of each rule are in ChallengeManager::SetChallengeDescriptionAndRequiredValue.
enum class ChallengeRule {
    R1,
    R2,
    R3,
    R4,
    R5,
    R6,
    R7,
    R8,
    R9,
    R10,
    R11,
    R12,  // a score window: no draw; the text names both ends
    R13,
    R14,
    R15,  // a fixed sentence: done once
};

// The sentence of a challenge kind around its target, and its target rule.
struct ChallengeText {
    const char* before;  // the text before the target (the whole sentence for R15)
    const char* after;   // the text after the target (empty for R12 and R15)
    ChallengeRule rule;
};

// The fixed catalogue of challenge kinds: the templates drawn from, and each kind's sentence,
// target rule and completion behaviour.
class ChallengeCatalogue {
public:
    // One template: the kind and whether its progress counts within one run only.
    struct Template {
        ChallengeType type;
        bool isOneRun;
    };
    static constexpr int kTemplateCount = 46;

    // The templates in drawing-pool order (no BOUNCE_ONERUN_GATERUN, no FIND_PREDATOR).
    static const std::array<Template, kTemplateCount>& Templates();
    // The sentence and rule of a kind; nullptr for FIND_PREDATOR and values outside 0 to 47.
    static const ChallengeText* TextOf(ChallengeType type);
    // Whether a menu row shows "(N left)" after the sentence.
    static bool ShowsRemainder(ChallengeType type);
    // The six kinds completed by the run's score lying in their window at a death or revive.
    static bool IsScoreWindow(ChallengeType type);
    // Whether reaching the target through progress completes the challenge; false for the
    // score windows and GAME_DIE_TURTLES, which only the death and revive checks complete.
    static bool CompletesFromProgress(ChallengeType type);
};
