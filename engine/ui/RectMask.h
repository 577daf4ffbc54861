#pragma once
#include "engine/scene/Component.h"

namespace engine::ui {

// Clips what lies below its object to its object's rectangle: descendants draw only inside
// it and catch the pointer only there (the viewport of a scroll view). Clipping uses the
// rectangle's screen box, so a rotated mask clips to the box around it.
class RectMask : public Component {
public:
    NERIVO_COMPONENT(RectMask)
    UiRole Role() const override { return UiRole::Mask; }
};

}  // namespace engine::ui
