#pragma once

#include <cstdint>

#include "progression/BadgeType.h"

// One badge: a total, the rarities earned so far and the total needed for the next one. Plain
// data, stored with the progress file; Badge{type, rarity, current, target, maxRarity} builds one.
struct Badge {
    BadgeType Type = BadgeType::TOTALSCORE;
    std::int32_t Rarity = 0;   // 0 to 5 (SPONSOR 0 to 3)
    std::int32_t Current = 0;  // the total counted so far
    std::int32_t Target = 0;   // the total needed for the next rarity
    bool MaxRarity = false;    // the last rarity is earned

    bool operator==(const Badge&) const = default;
};
