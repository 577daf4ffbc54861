#pragma once
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

class RectTransform;

// A view that scrolls its content by dragging, across (horizontal, the default) or up and
// down. The content is a rectangle whose parent is the viewport (the view's own object or a
// child of it). A drag keeps the content covering the viewport (or, when the content is the
// smaller, at the viewport's start); let go, it glides on and slows down (inertia, on real
// time). Code may place the content anywhere with SetContentPosition. Put a RectMask on the
// viewport to clip what lies outside.
class ScrollView : public Component, public PointerHandler {
public:
    NERIVO_COMPONENT(ScrollView)

    RectTransform* content = nullptr;
    bool horizontal = true;
    bool vertical = false;
    bool inertia = true;
    float decelerationRate = 0.135f;  // speed kept after one second of gliding

    // The content's anchored position (canvas units).
    Vec2 ContentPosition() const;
    void SetContentPosition(Vec2 p);
    // Whether a drag is going on.
    bool IsDragging() const { return dragging_; }
    Vec2 Velocity() const { return velocity_; }
    // Stops gliding.
    void StopMovement() { velocity_ = {}; }

    uint32_t HandledPointerEvents() const override { return kDrag; }
    void OnInitializeDrag(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    void Update() override;
    void OnDisable() override;
    NERIVO_REFERENCES(content)

private:
    // The offset that brings a content position back within bounds.
    Vec2 ClampOffset(Vec2 position) const;
    bool PointerInViewport(Vec2 screen, Vec2& local) const;

    bool dragging_ = false;
    Vec2 dragStartPointer_{}, dragStartContent_{};
    Vec2 velocity_{};
    Vec2 lastPosition_{};
    double lastTime_ = 0;
};

}  // namespace engine::ui
