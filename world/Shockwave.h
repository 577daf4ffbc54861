#pragma once
#include "engine/scene/Component.h"

// A ring that grows a little every physics step and is removed once it is twice as wide as
// it started (from scale 1: 21 steps, 0.42 s of game time).
class Shockwave : public engine::Component {
public:
    NERIVO_COMPONENT(Shockwave)
    NERIVO_REUSABLE(Shockwave)

    // Growth of each scale axis per physics step.
    static constexpr float kGrowth = 0.05f;
    // The x scale above which the object is removed.
    static constexpr float kMaxScale = 2.f;

    void FixedUpdate() override;
};
