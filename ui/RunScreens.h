#pragma once

namespace engine {
class Scene;
class GameObject;
}  // namespace engine
class UIManager;

// Builds the screens over a run, under the overlay animator's object: the HUD with its pause
// button, the pop-up texts, the predator warnings, the revive offer, the game-over overlay,
// the pause overlay, the flash of the video revive and the black screen of the transitions.
class RunScreens {
public:
    static void Build(engine::Scene& scene, engine::GameObject& overlay, UIManager& ui);

    // How long the revive offer lasts with its default speed: the countdown bar's range over
    // 0.2 units a second.
    static constexpr float kReviveBarMax = 1.f;
};
