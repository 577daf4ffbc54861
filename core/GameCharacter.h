#pragma once

#include <cstdint>

// The plankton characters. Stored as a 32-bit integer.
enum class GameCharacter : std::int32_t {
    NORMAL = 0,
    LIGHTNING = 1,
    BOUNCY = 2,
};
