#pragma once
#include "engine/anim/Anchored.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine::ui {

// The rectangle of a UI object inside its parent's rectangle, in canvas units. Anchors
// (0..1 of the parent's size) fix the reference box: equal anchors pin a point, different
// ones stretch with the parent. The pivot (0..1 of the own size) is the point placed at
// anchoredPosition from the anchors and the centre of rotation and scale. The size is
// sizeDelta plus the anchors' span of the parent. The canvas lays the rectangles out each
// frame and places the object's transform on the pivot; the transform's rotation and scale
// still apply (clips scale and turn UI objects).
class RectTransform : public Component, public Anchored {
public:
    NERIVO_COMPONENT(RectTransform)

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    Vec2 AnchoredPosition() const override { return anchoredPosition; }
    void SetAnchoredPosition(Vec2 p) override { anchoredPosition = p; }
    // Sets both anchors.
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent's rectangle (anchors at its corners, no extra size, no offset).
    void Stretch();

    // --- results of the last layout ------------------------------------------------------
    // The rectangle around the pivot (the object's own origin), canvas units.
    Rect LocalRect() const { return rect_; }
    Vec2 Size() const { return rect_.Size(); }
    // Corners on the screen in pixels: bottom-left, bottom-right, top-right, top-left.
    void ScreenCorners(Vec2 out[4]) const;
    // The smallest screen box around the corners, pixels.
    Rect ScreenBounds() const;
    // Whether a screen point (pixels) falls inside the rectangle as drawn (rotation and
    // scale included). False for a rectangle squashed to nothing.
    bool ContainsScreenPoint(Vec2 screen) const;
    // A screen point in this object's own units (relative to the pivot); false when the
    // object is squashed to nothing.
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;

    // The rectangle this would take in the parent's units (around the parent's pivot) inside a
    // parent rectangle, at a given anchored position; changes nothing.
    Rect RectInParent(const Rect& parentRect, Vec2 anchored) const;
    // Computes the rectangle inside the parent's (given around the parent's pivot) and puts
    // the object's transform on the pivot. The canvas calls it, parents before children.
    void Place(const Rect& parentRect);

private:
    Rect rect_{};
};

}  // namespace engine::ui
