/*
 * Keeps the target graphic's tint in step with three states: disabled wins over pressed, pressed
 * over normal. Pointer events change pressed_ and retint at once, while Update retints to catch
 * changes that raise no event here.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// pressed_ is left out, so a copy made while the original is held starts unpressed.
Selectable::Selectable(const Selectable& o)
    : Component(o),
      PointerHandler(o),
      Pressable(o),
      interactable(o.interactable),
      targetGraphic(o.targetGraphic),
      normalColor(o.normalColor),
      pressedColor(o.pressedColor),
      disabledColor(o.disabledColor) {}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // Starts at its own object and climbs to the root; disabled groups don't count.
    for (const GameObject* o = &gameObject(); o; o = o->Parent())
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>();
            g && g->Enabled() && !g->interactable)
            return false;
    return true;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::Update() {
    // Follows changes of `interactable` and of the groups above (cheap: one colour).
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    if (!targetGraphic) return;
    targetGraphic->SetStateTint(!IsInteractable() ? disabledColor
                                : pressed_        ? pressedColor
                                                  : normalColor);
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

// Clears without asking IsInteractable, so a control blocked during the press is still released.
void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    ApplyTint();
}

}  // namespace engine::ui
