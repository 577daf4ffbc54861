/*
 * Moves its object to the world point under a UI rectangle in LateUpdate, and copies the
 * rectangle's drawn alpha to the particles' tint.
 */
#include "ui/UIWorldAnchor.h"

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace {
// The alpha the rectangle is drawn with: every canvas group from it up to the canvas.
float DrawnAlpha(const engine::GameObject& o) {
    float alpha = 1;
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    for (const engine::GameObject* g = &o; g; g = g->Parent())
        if (const auto* group = g->GetComponent<engine::ui::CanvasGroup>()) alpha *= group->alpha;
    return alpha;
}
}  // namespace

void UIWorldAnchor::LateUpdate() {
    const bool shown = target && target->gameObject().ActiveInHierarchy();
    // Comes before the early return, so a missing or inactive target still sets alpha 0.
    if (fadeWith) fadeWith->tint.a = shown ? DrawnAlpha(target->gameObject()) : 0.f;
    engine::Camera* cam = scene().MainCamera();
    if (!cam || !shown) return;
    engine::Vec2 c = target->ScreenBounds().Center();
    // Distance from camera to plane along z.
    float depth = z - cam->transform().Position().z;
    engine::Vec3 w = cam->ScreenToWorldPoint({c.x, c.y, depth});
    transform().SetPosition({w.x, w.y, z});
}
