#pragma once
#include <vector>

namespace engine {
class Scene;
class GameObject;
}  // namespace engine
class FishManager;

// The ambient fish of the scene: the ten kinds (templates "Fish1" to "Fish10", on the
// perspective camera's "Background" layer), the pool they are taken from, the level-start
// manager that fills the four layers at the bottom of the world, and scenery managers for
// the pieces of the world that bring their own fish.
class FishContent {
public:
    struct Built {
        std::vector<const engine::GameObject*> kinds;
        FishManager* levelStart = nullptr;
    };

    // sceneryAtOnce: the most pieces of scenery with fish out at once; the fish that many and
    // the level start can have out are made ahead once the game shows.
    static Built Build(engine::Scene& scene, int sceneryAtOnce);
    // Gives a piece of scenery (a template or a live piece) a manager of its own: fish in the
    // two nearest layers around the piece's height, gone with the piece.
    static FishManager& AddSceneryFish(engine::Scene& scene, engine::GameObject& piece,
                                       const std::vector<const engine::GameObject*>& kinds);
};
