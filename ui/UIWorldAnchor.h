#pragma once
#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
}
namespace engine::ui {
class RectTransform;
}

// Keeps a world object (the title's particles) behind a UI rectangle: each frame it moves to
// the point of the playfield under the rectangle's centre, on the playfield plane.
class UIWorldAnchor : public engine::Component {
public:
    NERIVO_COMPONENT(UIWorldAnchor)

    engine::ui::RectTransform* target = nullptr;
    float z = 0;  // the plane it stays on
    // Optional: particles that fade with the rectangle (the alpha of the canvas groups above
    // it), so none outlive its fade-out on screen.
    engine::ParticleSystem* fadeWith = nullptr;

    void LateUpdate() override;
    NERIVO_REFERENCES(target, fadeWith)
};
