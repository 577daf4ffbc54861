#include "ui/UIWorldAnchor.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

void UIWorldAnchor::LateUpdate() {
    engine::Camera* cam = scene().MainCamera();
    if (!cam || !target || !target->gameObject().ActiveInHierarchy()) return;
    engine::Vec2 c = target->ScreenBounds().Center();
    float depth = z - cam->transform().Position().z;
    engine::Vec3 w = cam->ScreenToWorldPoint({c.x, c.y, depth});
    transform().SetPosition({w.x, w.y, z});
}
