#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

class CustomizationItem;

// Takes the finger on a customizations menu entry: a press and its release go to the entry.
// A press that turns into a scroll of the row is handed over to the row and picks nothing.
class CustomizationItemButton : public engine::Component,
                                public engine::ui::PointerHandler,
                                public engine::ui::Pressable {
public:
    NERIVO_COMPONENT(CustomizationItemButton)

    CustomizationItem* item = nullptr;

    uint32_t HandledPointerEvents() const override { return kDown | kUp; }
    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e) override;
    bool TakesInput() const override { return IsActiveAndEnabled(); }

    NERIVO_REFERENCES(item)
};
