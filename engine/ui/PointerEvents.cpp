/*
 * The mask is built afresh from the callback lists at each call, so adding or clearing callbacks
 * changes at once which events are handled and whether TakesInput holds.
 */
#include "engine/ui/PointerEvents.h"

#include "engine/ui/Callbacks.h"

namespace engine::ui {

uint32_t PointerEvents::HandledPointerEvents() const {
    uint32_t kinds = 0;
    if (!onPointerDown.empty()) kinds |= kDown;
    if (!onPointerUp.empty()) kinds |= kUp;
    if (!onClick.empty()) kinds |= kClick;
    return kinds;
}

void PointerEvents::Call(const std::vector<std::function<void()>>& callbacks) {
    CallAll(callbacks);
}

bool PointerEvents::TakesInput() const {
    return IsActiveAndEnabled() && HandledPointerEvents() != 0;
}

}  // namespace engine::ui
