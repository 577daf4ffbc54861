#pragma once

namespace engine {
class Scene;
class GameObject;
}  // namespace engine
class BackColorManager;

// The four layers of background scenery seen by the perspective camera, far to near: reef
// cliffs, rock arches and sea stacks, kelp, coral. Their sprites are handed to the painter,
// which tints them with the scheme's layer colours.
class BackgroundContent {
public:
    // Depths (world z; the camera sits at z = -10) and draw orders of the four layers; the
    // ambient fish of each layer draw just above its scenery.
    static constexpr float kLayerZ[4] = {3.f, 14.f, 32.f, 80.f};
    static constexpr int kLayerOrder[4] = {7, 5, 3, 1};

    static void Build(engine::Scene& scene, engine::GameObject& camera, BackColorManager& painter);
};
