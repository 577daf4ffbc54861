#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

class Graphic;

// The base of the controls (button, toggle, slider): whether it takes input, and the tint it
// lays on its target graphic while pressed or when it takes no input. A control whose
// object lies under a canvas group that is not interactable takes no input either.
class Selectable : public Component, public PointerHandler, public Pressable {
public:
    bool interactable = true;
    // The graphic it tints; the graphic on its own object when left empty. It must live as
    // long as the control (on its object or below it).
    Graphic* targetGraphic = nullptr;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Its own flag and every canvas group above it allow input.
    bool IsInteractable() const;
    // Held down by the pointer now.
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    NERIVO_REFERENCES(targetGraphic)

protected:
    Selectable() = default;
    Selectable(const Selectable& o);
    // Lays the tint for the current state on the target graphic.
    void ApplyTint();

private:
    bool pressed_ = false;
};

}  // namespace engine::ui
