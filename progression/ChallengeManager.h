#pragma once
#include <vector>

#include "core/Singleton.h"
#include "progression/Challenge.h"
#include "progression/ChallengeType.h"

// The three active challenges, the batch they are drawn from and the challenge level.
class ChallengeManager : public nerivo::Singleton<ChallengeManager> {
public:
    NERIVO_COMPONENT(ChallengeManager)

    // Advances every active challenge of that type by amount.
    void UpdateChallengeProgress(ChallengeType type, int amount);
    // Completes the challenge when its condition holds.
    void CompleteChallenge(Challenge& challenge);
    // Starts the gate-run combo challenge afresh (every dash).
    void ResetGateRunComboChallenge();
    // The first active challenge of a type, or nullptr.
    Challenge* FirstActive(ChallengeType type);
    // Whether some active challenge is completed.
    bool AnyCompleted() const;

    int currentChallengeLevel = 1;
    float currentLevelProgress = 0;
    std::vector<Challenge> activeChallenges;
    std::vector<Challenge> challengeBatch;
};
