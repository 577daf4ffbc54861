#pragma once
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

// A predator fish waiting off one side of the screen. When the plankton enters its hunting
// zone (a trigger collider on this object) during a run, it warns with an exclamation mark on
// its side and, half a second later, charges: it steers toward a point above the plankton
// until it is close or on screen, then coasts on in a straight line. It hunts once.
// What its touch does is up to the tags of its body's colliders.
class PredatorHandler : public engine::Component {
public:
    NERIVO_COMPONENT(PredatorHandler)
    NERIVO_REUSABLE(PredatorHandler)

    // How far off the screen's middle it waits, in half screen widths, and its height above
    // this object.
    static constexpr float kStartX = 3.f;
    static constexpr float kStartHeight = 5.f;
    // Seconds between the warning and the charge.
    static constexpr float kWarning = 0.5f;
    // Height above the plankton it aims at.
    static constexpr float kAimAbove = 3.f;
    // How far from the screen's middle it keeps steering, in half screen widths.
    static constexpr float kOffScreen = 2.f;
    // The charge's velocity is huntingSpeed times this (the normal physics step), in units/s:
    // 16 at difficulty 1, whatever the step while the player aims.
    static constexpr float kSpeedScale = 0.02f;
    // How far the eye moves toward the plankton.
    static constexpr float kEyeReach = 0.3f;

    // Starts the charge (called by name after the warning).
    void Hunt();

    engine::GameObject* Predator = nullptr;
    engine::GameObject* PredatorEye = nullptr;
    engine::Rigidbody* PredatorRigibody = nullptr;
    engine::GameObject* Player = nullptr;
    float huntingSpeed = 0;
    float huntingDistance = 2.4f;
    bool isHunting = false;
    bool huntDone = false;
    bool isStartingLeft = false;
    engine::Vec2 eyeOrigPos{};

    // Picks the side, places the body off screen and sets speed and distance by difficulty.
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    NERIVO_MESSAGES(Hunt)
    NERIVO_REFERENCES(Predator, PredatorEye, PredatorRigibody, Player)
};
