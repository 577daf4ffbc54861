/*
 * Turns a player state into the spelling of its enumerator, and any value outside the five listed
 * states into "UNKNOWN".
 */
#include "player/PlayerState.h"

const char* PlayerStateName(PlayerState s) {
    switch (s) {
        case PlayerState::INVISIBLE:
            return "INVISIBLE";
        case PlayerState::IDLE:
            return "IDLE";
        case PlayerState::CASTING:
            return "CASTING";
        case PlayerState::DASHING:
            return "DASHING";
        case PlayerState::DEAD:
            return "DEAD";
    }
    return "UNKNOWN";
}
