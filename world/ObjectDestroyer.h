#pragma once
#include "engine/scene/Component.h"

// Removes its object half a second after it leaves the view of every camera (a fallen rock,
// a piece of debris). Needs a renderer on the same object to be told about the view.
class ObjectDestroyer : public engine::Component {
public:
    NERIVO_COMPONENT(ObjectDestroyer)
    NERIVO_REUSABLE(ObjectDestroyer)

    // Seconds between leaving the view and the removal.
    static constexpr float kDelay = 0.5f;

    void OnBecameInvisible() override;
};
