#pragma once
#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"

namespace engine::ui {

// A button: press (pointer down on it), release (pointer up after a press) and click (released
// over it without dragging away) callbacks, all only while it is interactable. Copies made by
// spawning keep the same callbacks.
class Button : public Selectable {
public:
    NERIVO_COMPONENT(Button)

    std::vector<std::function<void()>> onPress;
    std::vector<std::function<void()>> onRelease;
    std::vector<std::function<void()>> onClick;

    uint32_t HandledPointerEvents() const override { return kDown | kUp | kClick; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    bool TakesInput() const override;
};

}  // namespace engine::ui
