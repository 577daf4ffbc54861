/*
 * Turns pointer events into calls of the button's callback lists, with the base class handling
 * down and up first.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Callbacks.h"

namespace engine::ui {

void Button::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(e);
    CallAll(onPress);
}

void Button::OnPointerUp(const PointerEvent& e) {
    // Read before the base class handles the event, since that may change the pressed state.
    bool wasPressed = IsPressed();
    Selectable::OnPointerUp(e);
    if (wasPressed && IsInteractable()) CallAll(onRelease);
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) CallAll(onClick);
}

bool Button::TakesInput() const {
    return IsInteractable() && IsActiveAndEnabled();
}

}  // namespace engine::ui
