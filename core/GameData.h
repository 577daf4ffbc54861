#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/GameCharacter.h"
#include "nrbf/DateTime.h"
#include "progression/Badge.h"
#include "progression/ChallengeData.h"

// The progress record: everything the player has earned, as stored in "gameData.ozu". Plain data;
// the members are stored in this order.
struct GameData {
    std::vector<Badge> Badges;  // all badges with their progress (a stored null reads as empty)
    GameCharacter CurrentCharacter = GameCharacter::NORMAL;  // written, not used on load
    std::int64_t TotalScore = 0;                             // points of all runs
    nrbf::DateTime LastTimePlayed;                           // last day counted as a day of play
    std::int32_t TotalDaysPlayed = 0;
    bool IsGateRunTutorialActive = false;     // the gate-run explanation must still be shown
    std::optional<ChallengeData> Challenges;  // absent for a player without challenges yet
    std::int32_t CurrentPlayerColorId = 0;
    std::int32_t CurrentPlayerTrailId = 0;
    std::int32_t CurrentBackColorId = 0;
    std::optional<std::string> CustomizationNewsInVersion;  // null until first set
    std::optional<std::string> ShopNewsInVersion;           // null until first set
    std::string
        BuildVersion;  // version of the last store-review request (a stored null reads as empty)
    nrbf::DateTime LastTimeSkipChallengeVideoWatched;  // day the free challenge skip was last used

    bool operator==(const GameData&) const = default;
};
