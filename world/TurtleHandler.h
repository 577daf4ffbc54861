#pragma once
#include <cstdint>

#include "core/GameState.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

// A baby turtle. It bobs in place until the plankton bumps into it; then it is saved: it
// scores a point, leaves its block (its group goes to the top of the scene, so it outlives
// the block) and follows the plankton for ten seconds, slows down and fades away. A game
// over stops it where it is; the next run removes it.
class TurtleHandler : public engine::Component {
public:
    NERIVO_COMPONENT(TurtleHandler)
    NERIVO_REUSABLE(TurtleHandler)

    // Distance factors of the follow: closer than kStopDistance it stays; closer than 1 it
    // moves at a quarter of its speed, closer than 2 at half.
    static constexpr float kStopDistance = 0.5f;
    // Seconds between the save and the slow-down.
    static constexpr float kFollowSeconds = 10.f;
    // Speed factor per physics step while slowing down; the fade starts below kFadeSpeed.
    static constexpr float kSlowDown = 0.75f;
    static constexpr float kFadeSpeed = 0.1f;

    // Starts the slow-down (called by name 10 s after the save).
    void SlowMovement();
    // The end of the fade-out clip: takes the turtle off the count and removes it.
    void OnFadeOutCompleted();

    engine::Collider* turtleCollider = nullptr;
    engine::GameObject* saveBanner = nullptr;
    engine::SpriteRenderer* body = nullptr;
    engine::SpriteRenderer* lArm = nullptr;
    engine::SpriteRenderer* rArm = nullptr;
    engine::SpriteRenderer* lLeg = nullptr;
    engine::SpriteRenderer* rLeg = nullptr;
    engine::Animator* anim = nullptr;
    engine::ParticleSystem* idleParticles = nullptr;
    engine::ParticleSystem* bounceParticles = nullptr;
    // The zone that shows the tutorial's turtle hint, switched off once the turtle is saved.
    engine::Collider* hintZone = nullptr;
    float amplitude = 0.1f;
    float frequency = 1.f;
    engine::Vec3 posOffset{};
    engine::Vec3 tempPos{};
    engine::Vec3 movementOffset{};
    engine::GameObject* player = nullptr;
    float moveSpeed = 15.f;
    std::int32_t state = 0;  // 0 waiting, 1 following
    bool slowMovement = false;
    GameState previousState = GameState::STARTING;
    // Saved and still on the count of following turtles (taken off once, at the fade-out or
    // when it is left behind after a game over).
    bool countedAsFollowing = false;
    // A ring spawned where the turtle is saved (a template outside the block), or none.
    engine::GameObject* saveRing = nullptr;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnBecameInvisible() override;
    void OnDestroy() override;
    NERIVO_MESSAGES(SlowMovement, OnFadeOutCompleted)
    NERIVO_REFERENCES(turtleCollider, saveBanner, body, lArm, rArm, lLeg, rLeg, anim, idleParticles,
                      bounceParticles, hintZone, player, saveRing)

private:
    // Removes the turtle when the game has left a run since the last look (a restart after a
    // game over, a return to the menu); true when it did.
    bool LeftFromARun();
    void Save(engine::GameObject& plankton);
    void Follow();
    void TakeOffFollowingCount(bool alsoGameDie);
    // Removes the turtle's group when the turtle is its only child, else the turtle alone.
    void RemoveSelf();
};
