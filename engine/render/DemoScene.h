#pragma once

namespace engine {

class Scene;

// The engine's own test scene, shown by the play command until the game's scenes have
// content: a water gradient with the underwater effect, background scenery at depth, rocks,
// a glowing plankton with a trail, an aiming line, bubbles, dust and bursts, and a title in
// the screen pass. Its playfield sits on layer kLayer and its scenery on kBackgroundLayer,
// each drawn only by one of its own two cameras.
class DemoScene {
public:
    static constexpr int kLayer = 30;
    static constexpr int kBackgroundLayer = 31;
    // Adds the demo's objects and cameras to a scene (other cameras stop drawing its layers).
    static void Build(Scene& scene);
};

}  // namespace engine
