#pragma once

#include <cstdint>
#include <vector>

#include "progression/Challenge.h"

// The challenge state as the progress file stores it. Plain data;
// ChallengeData{level, progress, active, batch} builds one.
struct ChallengeData {
    std::int32_t CurrentLevel = 0;            // the challenge level
    float CurrentProgress = 0.0f;             // progress toward the next level
    std::vector<Challenge> ActiveChallenges;  // the challenges in play, in row order
    std::vector<Challenge> CurrentBatch;      // the challenges still waiting in the batch

    bool operator==(const ChallengeData&) const = default;
};
