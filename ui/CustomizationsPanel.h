#pragma once

namespace engine {
class Scene;
class GameObject;
}  // namespace engine
class UIManager;

// Builds the customizations menu: a panel that slides over the main menu with the current
// challenge level, three scrolling rows of entries (colours, trails, schemes) with their
// selection frames and unlock hints, the entry template the rows are filled from, and the back
// button.
class CustomizationsPanel {
public:
    static constexpr const char* kTile = "looks_tile";
    static constexpr const char* kSwatch = "looks_swatch";
    static constexpr const char* kSchemeSwatch = "looks_scheme_swatch";
    static constexpr const char* kFrame = "looks_frame";

    static void Build(engine::Scene& scene, engine::GameObject& canvas, UIManager& ui);
    static void DefinePictures();
};
