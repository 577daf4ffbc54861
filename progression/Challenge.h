#pragma once

#include <cstdint>
#include <string>

#include "progression/ChallengeType.h"

// One challenge: a goal, the sentence shown for it and its progress. Plain data, stored with the
// progress file; Challenge{type, description, current, required, isOneRun, completed} builds one.
struct Challenge {
    ChallengeType Type = ChallengeType::SCORE_TOTAL;
    std::string Description;         // a stored null reads as the empty text
    std::int32_t CurrentValue = 0;   // progress so far
    std::int32_t RequiredValue = 0;  // the target
    bool IsOneRun = false;           // progress counts within one run only
    bool Completed = false;          // reached (or skipped) and waiting to be collected

    bool operator==(const Challenge&) const = default;
};
