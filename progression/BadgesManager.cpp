#include "progression/BadgesManager.h"

void BadgesManager::BadgeCurrentIncrement(BadgeType, int) {}
std::vector<Badge> BadgesManager::CreateEmptyBadges() const { return {}; }
