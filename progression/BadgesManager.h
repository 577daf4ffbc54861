#pragma once
#include <vector>

#include "core/Singleton.h"
#include "progression/Badge.h"
#include "progression/BadgeType.h"

// The nine badges: long-term totals through their rarities.
class BadgesManager : public nerivo::Singleton<BadgesManager> {
public:
    NERIVO_COMPONENT(BadgesManager)

    // Adds amount to the badge of that type; a reached target moves it to its next rarity.
    void BadgeCurrentIncrement(BadgeType type, int amount);
    // A fresh badge list in its fixed order.
    std::vector<Badge> CreateEmptyBadges() const;
};
