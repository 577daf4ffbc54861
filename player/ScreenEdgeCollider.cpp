/*
 * Fits one edge of the play area to the camera's view. Awake first measures half the view's width
 * and height in world units, then picks two end points from pos and hands them to the collider.
 * The two bottom switches reuse that measurement, so they need Awake to have run with a main
 * camera present.
 */
#include "player/ScreenEdgeCollider.h"

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {
bool Same(engine::Vec2 a, engine::Vec2 b) {
    return (a - b).SqrLength() < 1e-10f;
}
}  // namespace

void ScreenEdgeCollider::MeasureScreen() {
    engine::Camera* cam = scene().MainCamera();
    if (!cam) return;
    engine::Vec2 px = scene().ScreenSize();
    engine::Vec2 o = cam->ScreenToWorldPoint({0, 0, 0}).xy();
    engine::Vec2 w = cam->ScreenToWorldPoint({px.x, 0, 0}).xy();
    engine::Vec2 h = cam->ScreenToWorldPoint({0, px.y, 0}).xy();
    // Half sizes, because the edge points are laid out around the origin: a view 10 units wide
    // gives x = 5 and edges at -5 and 5.
    screenSize = {engine::Vec2::Distance(o, w) / 2.f, engine::Vec2::Distance(o, h) / 2.f};
}

void ScreenEdgeCollider::Awake() {
    MeasureScreen();
    const float sx = screenSize.x, sy = screenSize.y;
    if (Same(pos, {-1, 0}))
        colliderPoints = {engine::Vec2{-sx, sy}, engine::Vec2{-sx, -sy}};
    else if (Same(pos, {1, 0}))
        colliderPoints = {engine::Vec2{sx, sy}, engine::Vec2{sx, -sy}};
    else if (Same(pos, {0, -1}))
        colliderPoints = {engine::Vec2{-sx, -0.5f - sy}, engine::Vec2{sx, -0.5f - sy}};
    ApplyPoints();
}

void ScreenEdgeCollider::ApplyPoints() {
    if (col) col->SetPoints({colliderPoints[0], colliderPoints[1]});
}

void ScreenEdgeCollider::SetBottomColliderToBounce() {
    const float sx = screenSize.x, sy = screenSize.y;
    colliderPoints = {engine::Vec2{-sx, -sy}, engine::Vec2{sx, -sy}};
    if (col) col->SetTrigger(false);
    gameObject().SetTag("ScreenEdge");
    gameObject().SetLayer(screenEdgeMask);
    ApplyPoints();
}

void ScreenEdgeCollider::SetBottomColliderToDeath() {
    const float sx = screenSize.x, sy = screenSize.y;
    // Half a unit below the view, so the plankton is out of sight before it touches the trigger.
    colliderPoints = {engine::Vec2{-sx, -0.5f - sy}, engine::Vec2{sx, -0.5f - sy}};
    if (col) col->SetTrigger(true);
    gameObject().SetTag("Bottom");
    gameObject().SetLayer(0);
    ApplyPoints();
}
