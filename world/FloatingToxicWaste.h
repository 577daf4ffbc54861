#pragma once
#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

// Deadly toxic waste that patrols along one axis, wobbling across its path, faster at higher
// difficulty. It turns at the screen's sides, 12 units from its block's middle, at optional
// limits, and back on touching a "BouncyObstacle". Needs a body without gravity and a trigger
// collider (tagged "ToxicWaste", which the plankton dies on).
class FloatingToxicWaste : public engine::Component {
public:
    NERIVO_COMPONENT(FloatingToxicWaste)
    NERIVO_REUSABLE(FloatingToxicWaste)

    // Turning height from the parent's middle, either way.
    static constexpr float kVerticalLimit = 12.f;

    engine::Vec2 startMovementDirection{1, 0};
    // Optional turning limits in the parent's coordinates; (0, 0) means none. Left-top turns
    // waste moving left at x <= its x and waste moving up at y >= its y; right-bottom turns
    // waste moving right at x >= its x and waste moving down at y <= its y.
    engine::Vec2 movementRestrictionPointLeftTop{};
    engine::Vec2 movementRestrictionPointRightBot{};
    engine::Rigidbody* _rig = nullptr;
    engine::Vec2 _movementDirection{};
    engine::Vec2 _startPosition{};
    float baseAmplitude = 0.1f;
    float baseFrequency = 6.f;
    float _movementSpeed = 0;
    float amplitude = 0, frequency = 0;
    std::int32_t maxDifficulty = 5;
    std::int32_t localDifficulty = 1;

    // Speed, wobble and start from the difficulty (capped at maxDifficulty).
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    NERIVO_REFERENCES(_rig)
};
