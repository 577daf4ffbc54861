#pragma once
#include "engine/scene/Component.h"

namespace engine {
class BoxCollider;
}

// Places the box below the screen once the screen has been measured.
class DeathBoxPosition : public engine::Component {
public:
    NERIVO_COMPONENT(DeathBoxPosition)

    void SetDeathBoxCollider();

    engine::BoxCollider* col = nullptr;
    float screenSizeY = 0;

    void Start() override;
    NERIVO_MESSAGES(SetDeathBoxCollider)
    NERIVO_REFERENCES(col)
};
