/*
 * Keeps one table, indexed by the enum's value, from which all the lookups read: kind to
 * challenge, kind to name, and name back to kind.
 */
#include "world/EasterEggType.h"

#include <array>

namespace {
struct Entry {
    std::string_view name;
    ChallengeType challenge;
};
// Row order must match the enum's values: CHEST is 2, so row 2 holds its name and challenge. A
// swapped row would advance the wrong challenge.
constexpr std::array<Entry, kEasterEggTypeCount> kEntries{{
    {"IMPRINT", ChallengeType::FIND_MRDOBREL},
    {"TRIDENT", ChallengeType::FIND_TRIDENT},
    {"CHEST", ChallengeType::FIND_CHEST},
    {"EATERISLANDHEAD", ChallengeType::FIND_EASTERISLANDHEAD},
    {"PINEAPPLE", ChallengeType::FIND_PINEAPPLE},
    {"SECRETFORMULA", ChallengeType::FIND_SECRETFORMULA},
    {"SPATULA", ChallengeType::FIND_SPATULA},
    {"STARFISH", ChallengeType::FIND_STARFISH},
    {"KINGMUSHROOM", ChallengeType::FIND_KINGMUSHROOM},
}};

bool InRange(EasterEggType t) {
    auto i = static_cast<int>(t);
    return i >= 0 && i < kEasterEggTypeCount;
}
}  // namespace

std::optional<ChallengeType> EasterEggChallenge(EasterEggType type) {
    if (!InRange(type)) return std::nullopt;
    return kEntries[static_cast<size_t>(type)].challenge;
}

std::string_view EasterEggTypeName(EasterEggType type) {
    return InRange(type) ? kEntries[static_cast<size_t>(type)].name : std::string_view{};
}

// Compares exactly, case included; on an unknown name, out keeps its old value.
bool EasterEggTypeFromName(std::string_view name, EasterEggType& out) {
    for (size_t i = 0; i < kEntries.size(); ++i)
        if (kEntries[i].name == name) {
            out = static_cast<EasterEggType>(i);
            return true;
        }
    return false;
}
