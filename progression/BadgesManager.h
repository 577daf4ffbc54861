#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "progression/Badge.h"
#include "progression/TargetPerRarity.h"

// Holds the table of badge targets and applies the increments of the long-term totals to the
// badges in GameManager's list, one rarity per increment, announcing every new rarity.
class BadgesManager : public nerivo::Singleton<BadgesManager> {
public:
    NERIVO_COMPONENT(BadgesManager)
    // Builds the target table.
    BadgesManager();

    // A new player's badges: one per type but PREDATORS, in menu order, at rarity 0.
    std::vector<Badge> CreateEmptyBadges() const;
    // Adds diff to the badge of that type (none: nothing happens) and refreshes its tile.
    void BadgeCurrentIncrement(BadgeType badgeType, int diff);
    // The rarity step of one badge: counts diff (SPONSOR counts 1) and earns at most one rarity.
    void SetNewTarget(Badge& b, int diff);

    // The table's target of a type at a rarity, or nullopt when the table has none.
    std::optional<std::int32_t> TargetFor(BadgeType type, std::int32_t rarity) const;
    // The last rarity a badge of that type can earn: 3 for SPONSOR, 5 for the others.
    static std::int32_t LastRarity(BadgeType type);
    // The picture a badge is drawn with: its type's base path and its rarity (1 while 0).
    static std::string PicturePath(const Badge& badge);
    // The same, written into out (which keeps its storage when it is long enough).
    static void WritePicturePath(const Badge& badge, std::string& out);

    // The banner text of every new rarity.
    static constexpr const char* kNewBadgeText =
        "You have earned new badge! Check it in main menu.";

    // The target table, type by type and rarity rising (43 rows).
    std::vector<TargetPerRarity> targetsPerRarity;

private:
    void SetNewTargetCounted(Badge& b, int diff);
    void SetNewTargetSponsor(Badge& b);
    void Announce(BadgeType type) const;
};
