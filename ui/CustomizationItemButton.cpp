#include "ui/CustomizationItemButton.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "ui/CustomizationItem.h"

void CustomizationItemButton::OnPointerDown(const engine::ui::PointerEvent&) {
    if (item) item->ItemTouchDown();
}

void CustomizationItemButton::OnPointerUp(const engine::ui::PointerEvent&) {
    if (!item) return;
    // The finger still down: a drag of the row took the press over.
    if (scene().input().GetPointer() && !scene().input().GetPointerUp())
        item->ItemTouchCancel();
    else
        item->ItemTouchUp();
}
