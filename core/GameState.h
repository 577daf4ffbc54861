#pragma once
#include <cstdint>

// The game's central state; changed only by GameManager::UpdateState.
enum class GameState : std::int32_t {
    STARTING = 0,
    MAINMENU = 1,
    PRERUN = 2,
    RUNNING = 3,
    PAUSED = 4,
    GAMEOVER = 5,
    NOTIFICATION = 6,
};

// The name of a state as text ("RUNNING"), for logs and the simulator's summary.
const char* GameStateName(GameState s);
