#include "progression/ChallengeManager.h"

#include <algorithm>

void ChallengeManager::UpdateChallengeProgress(ChallengeType, int) {}
void ChallengeManager::CompleteChallenge(Challenge&) {}
void ChallengeManager::ResetGateRunComboChallenge() {}

Challenge* ChallengeManager::FirstActive(ChallengeType type) {
    for (Challenge& c : activeChallenges)
        if (c.Type == type) return &c;
    return nullptr;
}

bool ChallengeManager::AnyCompleted() const {
    return std::any_of(activeChallenges.begin(), activeChallenges.end(),
                       [](const Challenge& c) { return c.Completed; });
}
