#pragma once

namespace engine {
class Scene;
class GameObject;
}  // namespace engine
class PlayerHandler;
class DragIndication;

// The plankton's looks: the glowing cell, its glow, the two-layer dash trail, the bounce
// burst and the three deaths; and the aim line with its markers. Built as children of the
// plankton (and of the aim object), wired into the handlers' references.
class PlayerLook {
public:
    static void Build(engine::Scene& scene, engine::GameObject& plankton, PlayerHandler& handler);
    static void BuildAim(engine::Scene& scene, engine::GameObject& aim, DragIndication& drag);
    // Defines the pictures of the plankton's looks (safe to repeat).
    static void DefinePictures();
};
