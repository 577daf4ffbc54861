/*
 * Flips an on/off flag on clicks, keeps the checkmark object's active state equal to it, and tells
 * listeners of changes.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Callbacks.h"

namespace engine::ui {

void Toggle::Awake() {
    Selectable::Awake();
    ShowCheckmark();
}

void Toggle::Start() {
    ShowCheckmark();
}  // a checkmark set after Awake

void Toggle::ShowCheckmark() {
    if (checkmark) checkmark->SetActive(isOn_);
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (isOn_ == on) return;
    // Stored before the callbacks run, so a callback setting the same value again returns above
    // instead of recursing.
    isOn_ = on;
    ShowCheckmark();
    if (notify) CallAll(onValueChanged, on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

bool Toggle::TakesInput() const {
    return IsInteractable() && IsActiveAndEnabled();
}

}  // namespace engine::ui
