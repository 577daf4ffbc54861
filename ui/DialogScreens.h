#pragma once

namespace engine {
class Scene;
class GameObject;
}  // namespace engine
class UIManager;

// Builds what is shown over every other screen: the top banner, the yes/no dialog and the
// one-button message dialog.
class DialogScreens {
public:
    static void BuildBanner(engine::Scene& scene, engine::GameObject& canvas, UIManager& ui);
    static void BuildDialogs(engine::Scene& scene, engine::GameObject& canvas, UIManager& ui);
};
