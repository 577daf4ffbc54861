#pragma once
#include "engine/anim/Tintable.h"
#include "engine/scene/Component.h"

namespace engine::ui {

// Settings for a whole subtree of a canvas: an alpha that multiplies every graphic below
// (one alpha track fades a whole menu), whether its controls take input, and whether its
// graphics catch the pointer at all. Nested groups multiply.
class CanvasGroup : public Component, public Tintable {
public:
    NERIVO_COMPONENT(CanvasGroup)
    UiRole Role() const override { return UiRole::CanvasGroup; }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // As a Tintable only alpha counts: the colour is white with the group's alpha.
    Color GetColor() const override { return Color::White().WithAlpha(alpha); }
    void SetColor(Color c) override { alpha = c.a; }
};

}  // namespace engine::ui
