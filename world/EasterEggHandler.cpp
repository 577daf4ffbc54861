/*
 * Counts a sighting only when a challenge manager exists and Type has a challenge.
 */
#include "world/EasterEggHandler.h"

#include "progression/ChallengeManager.h"

void EasterEggHandler::OnBecameVisible() {
    auto* cm = ChallengeManager::Instance();
    auto challenge = EasterEggChallenge(Type);
    if (cm && challenge) cm->UpdateChallengeProgress(*challenge, 1);
}
