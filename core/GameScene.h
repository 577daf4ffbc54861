#pragma once

namespace engine {
class Scene;
class JsonLine;
}  // namespace engine

namespace nerivo {

// Assembles the game's one scene: every manager, the plankton, the cameras, the edges.
// Reads as the scene's description; each subsystem adds its objects here.
class GameScene {
public:
    // Where the cameras wait during the splash, above the start.
    static constexpr float kSurfaceY = 24.f;
    // Builds the whole game into an empty scene (GameContent must be loaded first).
    static void Build(engine::Scene& scene);
    // Adds the game's state to the simulator's summary line.
    static void WriteSummary(const engine::Scene& scene, engine::JsonLine& out);
};

}  // namespace nerivo
