#pragma once
#include <string>

#include "progression/BadgeType.h"

// The badge medals, painted by code: one medal per badge type, its emblem engraved in the
// middle and its ribbon in the type's colour, its material rising with the rarity (bronze,
// silver, gold, jade with a star rim, then a radiant crystal). They are defined under the
// badge pictures' paths (BadgesManager::PicturePath): 1 to 5 for each type, 1 to 3 for
// SPONSOR, whose three climb bronze, gold and crystal.
class BadgePictures {
public:
    static constexpr int kSize = 160;  // pixels a side

    // Defines every medal (safe to call again).
    static void Define();
    // The picture of a badge at a rarity (BadgesManager::PicturePath).
    static std::string PathFor(BadgeType type, int rarity);
    // How many pictures a type has: 3 for SPONSOR, 5 for the others.
    static int Count(BadgeType type);
};
