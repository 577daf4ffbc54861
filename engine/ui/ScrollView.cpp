#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/scene/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Vec2 ScrollView::ContentPosition() const {
    return content ? content->anchoredPosition : Vec2{};
}

void ScrollView::SetContentPosition(Vec2 p) {
    if (content) content->anchoredPosition = p;
}

Vec2 ScrollView::ClampOffset(Vec2 position) const {
    if (!content) return {};
    // The content's rectangle in its parent (the viewport) at that position.
    GameObject* parent = content->gameObject().Parent();
    RectTransform* view = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!view) return {};
    Rect v = view->LocalRect();
    Rect c = content->RectInParent(v, position);
    auto axis = [](float cLo, float cHi, float vLo, float vHi) {
        if (cHi - cLo <= vHi - vLo) return vLo - cLo;  // smaller: at the start
        if (cLo > vLo) return vLo - cLo;
        if (cHi < vHi) return vHi - cHi;
        return 0.f;
    };
    Vec2 offset{};
    if (horizontal) offset.x = axis(c.min.x, c.max.x, v.min.x, v.max.x);
    // Vertical lists start at the top: the same rule with y turned over.
    if (vertical) offset.y = -axis(-c.max.y, -c.min.y, -v.max.y, -v.min.y);
    return offset;
}

bool ScrollView::PointerInViewport(Vec2 screen, Vec2& local) const {
    // Pointer positions in the units of the content's parent, where anchored positions live.
    if (!content) return false;
    GameObject* parent = content->gameObject().Parent();
    RectTransform* space = parent ? parent->GetComponent<RectTransform>() : nullptr;
    return space ? space->ScreenToLocal(screen, local) : false;
}

void ScrollView::OnInitializeDrag(const PointerEvent&) {
    velocity_ = {};
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    if (!content) return;
    Vec2 local;
    if (!PointerInViewport(e.pressPosition, local)) return;
    dragging_ = true;
    velocity_ = {};
    dragStartPointer_ = local;
    dragStartContent_ = content->anchoredPosition;
    lastPosition_ = content->anchoredPosition;
    lastTime_ = clock().RealTime();
}

void ScrollView::OnDrag(const PointerEvent& e) {
    Vec2 local;
    if (!dragging_ || !content || !PointerInViewport(e.position, local)) return;
    Vec2 moved = local - dragStartPointer_;
    Vec2 p = dragStartContent_;
    if (horizontal) p.x += moved.x;
    if (vertical) p.y += moved.y;
    p += ClampOffset(p);
    // Velocity from this frame's move, smoothed (as a finger's flick is uneven).
    double now = clock().RealTime();
    float dt = static_cast<float>(now - lastTime_);
    if (dt > 0) velocity_ = Vec2::Lerp(velocity_, (p - lastPosition_) / dt, 0.5f);
    lastTime_ = now;
    lastPosition_ = p;
    content->anchoredPosition = p;
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollView::Update() {
    if (dragging_ || !content || velocity_.SqrLength() < 1.f) {
        if (!dragging_) velocity_ = {};
        return;
    }
    float dt = clock().UnscaledDeltaTime();
    if (!(dt > 0)) return;
    Vec2 p = content->anchoredPosition + velocity_ * dt;
    Vec2 offset = ClampOffset(p);
    // Hitting an edge stops the glide on that axis.
    if (offset.x != 0) velocity_.x = 0;
    if (offset.y != 0) velocity_.y = 0;
    content->anchoredPosition = p + offset;
    velocity_ *= std::pow(decelerationRate, dt);
}

}  // namespace engine::ui
