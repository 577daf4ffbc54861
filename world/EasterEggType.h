#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "progression/ChallengeType.h"

// The nine hidden objects of the level blocks. Stored as a 32-bit integer.
enum class EasterEggType : std::int32_t {
    IMPRINT = 0,
    TRIDENT = 1,
    CHEST = 2,
    EATERISLANDHEAD = 3,
    PINEAPPLE = 4,
    SECRETFORMULA = 5,
    SPATULA = 6,
    STARFISH = 7,
    KINGMUSHROOM = 8,
};

// How many kinds there are (values 0 to kEasterEggTypeCount - 1).
inline constexpr int kEasterEggTypeCount = 9;

// The finding challenge that seeing a hidden object of this kind advances; none for a value
// out of range.
std::optional<ChallengeType> EasterEggChallenge(EasterEggType type);
// The kind's name as written in the block files ("CHEST"), or "" for a value out of range.
std::string_view EasterEggTypeName(EasterEggType type);
// The kind of a name as written in the block files; false for an unknown name.
bool EasterEggTypeFromName(std::string_view name, EasterEggType& out);
