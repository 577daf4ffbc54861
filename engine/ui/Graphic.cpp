#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * stateTint_;
    c.a *= groupAlpha;
    return c;
}

RectTransform* Graphic::Rectangle() const {
    return gameObject().GetComponent<RectTransform>();
}

void Graphic::OnDisable() {
    // A pointer held on this graphic lets go of it (its object may be about to go away).
    if (UISystem* s = UISystem::Find(scene())) s->OnGraphicDisabled(this);
}

}  // namespace engine::ui
