#pragma once
#include <cstdint>

#include "sim/AimPlanner.h"
#include "sim/GatePlanner.h"

namespace engine {
class Scene;
}

namespace nerivo {

// A bot that plays through the game's own input and controls: when the plankton idles or sinks
// it reads the world (AimPlanner), then presses in the play area, drags and releases to dash
// along the aim it chose, or waits a moment; after a game over it takes the game's restart
// path. In a gate run it closes the panels shown before the run and aims for the gates
// (GatePlanner), once per gate. It draws from its own seeded generator, so the game's random
// sequence is the one a player would get. Alternating, it collects the run's challenges after
// every game over, goes back to the main menu and starts the other mode (Endless, Gate run,
// Endless...).
class AutoPlayer {
public:
    explicit AutoPlayer(uint64_t seed, bool alternateModes = false);
    // Feeds this frame's input (called before each frame); `now` is the simulated real time.
    void Drive(engine::Scene& scene, double now);

private:
    double Uniform(double lo, double hi);
    void StartDrag(engine::Scene& scene, double now, const AimPlanner::Aim& aim);

    uint64_t state_;
    AimPlanner planner_;
    GatePlanner gatePlanner_;
    // Taps a control by name as a finger would (down now, up in the next frame); false when
    // no tap could reach it.
    bool Tap(engine::Scene& scene, const char* name);

    enum class Phase { Idle, Dragging, Tapping } phase_ = Phase::Idle;
    double phaseStart_ = 0, nextAction_ = 0, dragLength_ = 0.15;
    float fromX_ = 0, fromY_ = 0, toX_ = 0, toY_ = 0;  // screen pixels
    double gameOverSince_ = -1;
    bool alternate_ = false;
    bool wantEndless_ = true;  // alternating: the mode of the next run
};

}  // namespace nerivo
