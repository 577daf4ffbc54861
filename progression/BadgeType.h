#pragma once

#include <cstdint>

// Which long-term total a badge counts. Stored as a 32-bit integer; a stored value outside the
// list is kept as it is.
enum class BadgeType : std::int32_t {
    TOTALSCORE = 0,
    TOTALTURTLES = 1,
    GAMESPLAYED = 2,
    TIMEPLAYED = 3,
    TOTALDAYS = 4,
    PREDATORS = 5,  // no badge of this type exists
    BOUNCE = 6,
    DASH = 7,
    DEATH = 8,
    SPONSOR = 9,
};
