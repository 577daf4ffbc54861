#pragma once
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

// Pointer-down, pointer-up and click callbacks on any widget (a tile, a list entry). It
// handles only the kinds that have callbacks, so the others pass on to objects above. It can
// be tapped by name like a button. Copies made by spawning keep the same callbacks.
class PointerEvents : public Component, public PointerHandler, public Pressable {
public:
    NERIVO_COMPONENT(PointerEvents)

    std::vector<std::function<void()>> onPointerDown;
    std::vector<std::function<void()>> onPointerUp;
    std::vector<std::function<void()>> onClick;

    uint32_t HandledPointerEvents() const override;
    void OnPointerDown(const PointerEvent&) override { Call(onPointerDown); }
    void OnPointerUp(const PointerEvent&) override { Call(onPointerUp); }
    void OnPointerClick(const PointerEvent&) override { Call(onClick); }
    bool TakesInput() const override;

private:
    static void Call(const std::vector<std::function<void()>>& callbacks);
};

}  // namespace engine::ui
