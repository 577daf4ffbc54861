#pragma once
#include "engine/scene/Component.h"
#include "world/EasterEggType.h"

// A hidden object of a level block. Each time it comes into the view of a camera it advances
// the finding challenge of its kind by one. Needs a renderer on the same object.
class EasterEggHandler : public engine::Component {
public:
    NERIVO_COMPONENT(EasterEggHandler)
    NERIVO_REUSABLE(EasterEggHandler)

    EasterEggType Type = EasterEggType::IMPRINT;

    void OnBecameVisible() override;
};
