#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

// Marks a rock of a block's rock fall: when it goes (it is removed once it has fallen out of
// view), its block forgets it, so that the block's list of falling rocks never points at a
// rock that is gone.
class FallingRock : public engine::Component {
public:
    NERIVO_COMPONENT(FallingRock)
    NERIVO_REUSABLE(FallingRock)

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Rigidbody* rig_ = nullptr;
};
