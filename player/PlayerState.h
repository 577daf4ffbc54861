#pragma once
#include <cstdint>

// What the plankton is doing.
enum class PlayerState : std::int32_t {
    INVISIBLE = 0,
    IDLE = 1,
    CASTING = 2,
    DASHING = 3,
    DEAD = 4,
};

const char* PlayerStateName(PlayerState s);
