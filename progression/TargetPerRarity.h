#pragma once

#include <cstdint>

#include "progression/BadgeType.h"

// One row of the badge target table: the total a badge of a type needs at a rarity to earn the
// next one. Read-only once built.
struct TargetPerRarity {
    // Builds the row (type, rarity, target).
    constexpr TargetPerRarity(::BadgeType type, std::int32_t rarity, std::int32_t target)
        : BadgeType(type), Rarity(rarity), Target(target) {}

    const ::BadgeType BadgeType;
    const std::int32_t Rarity;
    const std::int32_t Target;
};
