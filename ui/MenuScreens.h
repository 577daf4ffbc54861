#pragma once

namespace engine {
class Scene;
class GameObject;
}  // namespace engine
class UIManager;

// Builds the screens of the way in: the splash, the title and main menu (mode choice, start
// button, the fold-out group), the tutorial hint and the tap that speeds the intro up.
class MenuScreens {
public:
    // Builds the splash under the canvas.
    static void BuildSplash(engine::Scene& scene, engine::GameObject& canvas, UIManager& ui);
    // Builds the main menu (and the title's particles in the playfield).
    static void BuildMainMenu(engine::Scene& scene, engine::GameObject& canvas, UIManager& ui);
    // Builds the tutorial hint.
    static void BuildTutorial(engine::Scene& scene, engine::GameObject& canvas, UIManager& ui);
    // Builds the full-screen tap area that speeds the intro up (on top of everything).
    static void BuildSkipIntro(engine::Scene& scene, engine::GameObject& canvas, UIManager& ui);
};
