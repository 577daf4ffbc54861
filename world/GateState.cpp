/*
 * Answers how a gate moves and what its state is called; the two motion tests are independent, so
 * MOVINGANDROTATING passes both.
 */
#include "world/GateState.h"

bool IsSlidingGate(GateState s) {
    return s == GateState::MOVING || s == GateState::INCLINEDANDMOVING ||
           s == GateState::MOVINGANDROTATING;
}

bool IsTurningGate(GateState s) {
    return s == GateState::ROTATING || s == GateState::MOVINGANDROTATING;
}

std::string_view GateStateName(GateState s) {
    switch (s) {
        case GateState::STATIC:
            return "STATIC";
        case GateState::INCLINED:
            return "INCLINED";
        case GateState::MOVING:
            return "MOVING";
        case GateState::INCLINEDANDMOVING:
            return "INCLINEDANDMOVING";
        case GateState::ROTATING:
            return "ROTATING";
        case GateState::MOVINGANDROTATING:
            return "MOVINGANDROTATING";
    }
    // Reached only by a number outside 0 to 5 cast to GateState. Without a default label,
    // compilers can warn about a state left out above.
    return "";
}
