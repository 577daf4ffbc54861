#pragma once

namespace engine {
class Scene;
class GameObject;
}  // namespace engine
class UIManager;

// Builds the menus that slide over the main menu from its fold-out group: challenges (also
// shown over a finished run), badges, options and the shop. Each is a full-screen object
// holding a "Panel" that its slide clips move, and a transparent shade that keeps taps from
// the screens below while it is open.
class MenuPanels {
public:
    static void Build(engine::Scene& scene, engine::GameObject& canvas, UIManager& ui);

    static void BuildChallenges(engine::Scene& scene, engine::GameObject& canvas, UIManager& ui);
    static void BuildBadges(engine::Scene& scene, engine::GameObject& canvas, UIManager& ui);
    static void BuildShop(engine::Scene& scene, engine::GameObject& canvas, UIManager& ui);
    static void BuildOptions(engine::Scene& scene, engine::GameObject& canvas, UIManager& ui);
};
