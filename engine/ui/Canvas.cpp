/*
 * Fits a canvas to the screen and lays out the rectangles below it. UpdateLayout works out the
 * scale, then the size in canvas units, then the root transform, and finally walks the children
 * from the top down. Enabling and disabling add the canvas to the scene's UISystem and remove it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {

void LayoutChildren(GameObject& o, const Rect& rect) {
    for (int i = 0; i < o.ChildCount(); ++i) {
        GameObject& c = *o.Child(i);
        if (!c.ActiveInHierarchy()) continue;
        if (RectTransform* rt = c.GetComponent<RectTransform>()) {
            // Place has to come first, since the children are laid out in the LocalRect read after
            // it.
            rt->Place(rect);
            LayoutChildren(c, rt->LocalRect());
        } else {
            // A plain object has no extent: its children anchor to its origin.
            LayoutChildren(c, Rect{});
        }
    }
}

}  // namespace

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    // Written as negated comparisons so that NaN, as well as zero and negative sizes, gives a
    // scale of 1.
    if (!(reference.x > 0) || !(reference.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1;
    match = std::clamp(std::isfinite(match) ? match : 0.f, 0.f, 1.f);
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    // With a 2160x1920 screen, a 1080x1920 reference and match 0.5, logW is 1 and logH is 0, so
    // the scale is 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

void Canvas::UpdateLayout() {
    Vec2 screen = scene().ScreenSize();
    scale_ = ScaleFor(screen, referenceResolution, matchWidthOrHeight);
    size_ = screen / scale_;
    Transform& t = transform();
    Vec3 at{screen.x * 0.5f, screen.y * 0.5f, 0};
    if (!(t.LocalPosition() == at)) t.SetLocalPosition(at);
    if (!(t.LocalEulerAngles() == Vec3{})) t.SetLocalEulerAngles({});
    if (!(t.LocalScale() == Vec3{scale_, scale_, 1})) t.SetLocalScale({scale_, scale_, 1});
    LayoutChildren(gameObject(), LocalRect());
}

void Canvas::OnEnable() {
    UISystem::For(scene()).AddCanvas(this);
}

void Canvas::OnDisable() {
    if (UISystem* s = UISystem::Find(scene())) s->RemoveCanvas(this);
}

}  // namespace engine::ui
