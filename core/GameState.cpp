/*
 * Returns string literals, so callers may keep the pointer and need not free it.
 */
#include "core/GameState.h"

const char* GameStateName(GameState s) {
    switch (s) {
        case GameState::STARTING:
            return "STARTING";
        case GameState::MAINMENU:
            return "MAINMENU";
        case GameState::PRERUN:
            return "PRERUN";
        case GameState::RUNNING:
            return "RUNNING";
        case GameState::PAUSED:
            return "PAUSED";
        case GameState::GAMEOVER:
            return "GAMEOVER";
        case GameState::NOTIFICATION:
            return "NOTIFICATION";
    }
    // Reached only by a number that matches no enumerator, such as one cast to GameState.
    return "UNKNOWN";
}
