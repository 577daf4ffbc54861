#pragma once
#include <vector>

#include "world/BlockDesign.h"

class LevelGenerator;
namespace engine {
class AnimationLibrary;
class Scene;
class GameObject;
}  // namespace engine

// Puts the Endless world into the scene: the physics layers the world needs, the pictures,
// a template per block design and the LevelGenerator with its three lists.
class LevelContent {
public:
    // Builds everything from a checked library; clips may be null (no creature animation).
    static LevelGenerator& Build(engine::Scene& scene, const BlockLibrary& library,
                                 const engine::AnimationLibrary* clips);
    // Every block template of the generator's lists, once each.
    static std::vector<engine::GameObject*> Templates(const LevelGenerator& generator);
};
