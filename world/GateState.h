#pragma once
#include <cstdint>
#include <string_view>

// How a gate of the gate run moves. Stored as a 32-bit integer.
enum class GateState : std::int32_t {
    STATIC = 0,             // bobs up and down in place
    INCLINED = 1,           // bobs in place; its tilt was given when it was placed
    MOVING = 2,             // slides left and right
    INCLINEDANDMOVING = 3,  // slides left and right
    ROTATING = 4,           // bobs in place and turns
    MOVINGANDROTATING = 5,  // slides left and right and turns
};

// Whether a gate in this state slides sideways (and so does not bob).
bool IsSlidingGate(GateState state);
// Whether a gate in this state turns about its centre.
bool IsTurningGate(GateState state);
// The state's name ("MOVING"), or "" for a value out of range.
std::string_view GateStateName(GateState state);
