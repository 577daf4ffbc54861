#pragma once

namespace engine {
class Scene;
}
class UIManager;

// Builds the game's whole UI into the scene and hands every screen to the hub: one canvas
// (1080 x 1920 reference, fitted to narrow and wide screens) holding, from the bottom up, the
// main menu, the splash, the tutorial hint, the overlay animator's object with the screens of
// a run and the black screen, the top banner, the dialogs and the intro's tap area.
class UIScene {
public:
    // The reference layout.
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    static void Build(engine::Scene& scene, UIManager& ui);
};
