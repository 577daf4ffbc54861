#pragma once

namespace engine {
class Scene;
}  // namespace engine

// The game clock's settings, named once: normal play, the slow motion of aiming and a frozen
// game. Aiming slows the physics step with the time scale, so a step covers the same slice of
// the plankton's path in either speed.
class GameClock {
public:
    // The physics step at normal speed, game seconds (fifty steps a second).
    static constexpr float kStep = 0.02f;
    // Aiming slows time to a tenth.
    static constexpr float kAimScale = 0.1f;

    static void Normal(engine::Scene& scene);
    static void Aiming(engine::Scene& scene);
    // Paused, or a message up: no game time passes and no physics step runs.
    static void Frozen(engine::Scene& scene);

private:
    static void Set(engine::Scene& scene, float scale, float step);
};
