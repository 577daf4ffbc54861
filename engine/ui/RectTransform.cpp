/*
 * Turns anchors, pivot and size into a rectangle, and maps between it and the screen. Place must
 * run first, since it stores rect_ around the pivot and moves the transform there; the corner,
 * bounds and hit queries read both. Changed anchors or offsets therefore show in these queries
 * only after the next Place.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::ui {

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

Rect RectTransform::RectInParent(const Rect& parent, Vec2 anchored) const {
    Vec2 ps = parent.Size();
    Vec2 boxMin{parent.min.x + anchorMin.x * ps.x, parent.min.y + anchorMin.y * ps.y};
    Vec2 boxMax{parent.min.x + anchorMax.x * ps.x, parent.min.y + anchorMax.y * ps.y};
    // With a parent spanning -100 to 100, anchors 0 and 1, sizeDelta -20, pivot 0.5 and no offset,
    // the size is 180 and the result -90 to 90.
    Vec2 size = boxMax - boxMin + sizeDelta;
    // The anchors' reference point for the pivot, then the pivot itself.
    Vec2 reference{boxMin.x + (boxMax.x - boxMin.x) * pivot.x,
                   boxMin.y + (boxMax.y - boxMin.y) * pivot.y};
    Vec2 at = reference + anchored;
    return {{at.x - size.x * pivot.x, at.y - size.y * pivot.y},
            {at.x + size.x * (1 - pivot.x), at.y + size.y * (1 - pivot.y)}};
}

void RectTransform::Place(const Rect& parent) {
    Rect r = RectInParent(parent, anchoredPosition);
    Vec2 size = r.Size();
    Vec2 at{r.min.x + size.x * pivot.x, r.min.y + size.y * pivot.y};
    rect_ = {r.min - at, r.max - at};
    Transform& t = transform();
    Vec3 old = t.LocalPosition();
    // Written only on a change, and z is kept because layout decides x and y alone.
    if (old.x != at.x || old.y != at.y) t.SetLocalPosition({at.x, at.y, old.z});
}

void RectTransform::ScreenCorners(Vec2 out[4]) const {
    const Transform& t = transform();
    out[0] = t.TransformPoint({rect_.min.x, rect_.min.y, 0}).xy();
    out[1] = t.TransformPoint({rect_.max.x, rect_.min.y, 0}).xy();
    out[2] = t.TransformPoint({rect_.max.x, rect_.max.y, 0}).xy();
    out[3] = t.TransformPoint({rect_.min.x, rect_.max.y, 0}).xy();
}

Rect RectTransform::ScreenBounds() const {
    Vec2 c[4];
    ScreenCorners(c);
    Rect r{c[0], c[0]};
    for (int i = 1; i < 4; ++i) r.Encapsulate(c[i]);
    return r;
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
    // The 2D part of the object's matrix: x' = a.x x + b.x y + t.x, y' = a.y x + b.y y + t.y.
    const Mat4& m = transform().LocalToWorld();
    float ax = m.m[0][0], ay = m.m[0][1], bx = m.m[1][0], by = m.m[1][1];
    float det = ax * by - bx * ay;
    // Negated so that a NaN determinant fails as well as one near zero; the division below needs
    // this.
    if (!(std::fabs(det) > 1e-12f)) return false;
    float px = screen.x - m.m[3][0], py = screen.y - m.m[3][1];
    // The inverse of the 2 by 2 matrix applied to the offset.
    local = {(px * by - bx * py) / det, (ax * py - ay * px) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenToLocal(screen, local) && rect_.Contains(local);
}

}  // namespace engine::ui
