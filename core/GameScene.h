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
    // Builds the whole game into an empty scene.
    static void Build(engine::Scene& scene);
    // Adds the game's state to the simulator's summary line.
    static void WriteSummary(const engine::Scene& scene, engine::JsonLine& out);
};

}  // namespace nerivo
