#pragma once
#include <array>
#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {
class EdgeCollider;
}

// One edge of the visible column of water (left, right or bottom), fitted to the screen at
// creation. The bottom edge is lethal (a trigger tagged "Bottom") or, for the bouncy
// plankton, a solid wall tagged "ScreenEdge".
class ScreenEdgeCollider : public engine::Component {
public:
    NERIVO_COMPONENT(ScreenEdgeCollider)

    void SetBottomColliderToBounce();
    void SetBottomColliderToDeath();

    engine::EdgeCollider* col = nullptr;
    engine::Vec2 pos{};      // (-1, 0) left, (1, 0) right, (0, -1) bottom
    int screenEdgeMask = 0;  // layer of the bouncing bottom edge
    engine::Vec2 screenSize{};
    std::array<engine::Vec2, 2> colliderPoints{};

    void Awake() override;
    NERIVO_REFERENCES(col)

private:
    void MeasureScreen();
    void ApplyPoints();
};
