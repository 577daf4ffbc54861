#pragma once
#include <array>

#include "engine/math/Vec3.h"
#include "engine/render/Gradient.h"
#include "engine/scene/Component.h"
#include "player/PlayerState.h"

namespace engine {
class Rigidbody;
class CircleCollider;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

// The plankton: a circular physics body that idles with a bob, casts in slowed time, dashes
// along the aim, keeps the Endless height score, reacts to every tagged object it touches,
// dies in three ways and can be put back for a revive. Others find it by its tag "Player".
class PlayerHandler : public engine::Component {
public:
    NERIVO_COMPONENT(PlayerHandler)

    PlayerState CurrentPlayerState() const { return _currentPlayerState; }
    void UpdateState(PlayerState newState);
    void StartGlowing();
    void StartCasting();
    void CancelCast();
    // Pushes along the aim vector (longer than 0.5, at most 4 with the default drag radius).
    void Dash(engine::Vec2 heading);
    // A bounce that keeps the state (mushrooms).
    void ForceDash(engine::Vec2 direction);
    void ResetPlayer();
    void RevivePlayer();
    void Explode();
    void ResetParticleColor();
    void PlayDashParticles();
    void PlayIdleParticles();
    void SetCharacterParticles(PlayerState state);
    void ShowGameOver();
    void ShowReviveMenu();

    // Tuning and working values.
    float amplitude = 0.5f;
    float frequency = 1.f;
    engine::Vec3 posOffset{};
    engine::Vec3 tempPos{};
    engine::Vec3 startingPos{};
    int _currentY = 0;
    // Where a revive brings the plankton back: the last revive line crossed in this run, and
    // kRunStartRestartY before the first (every run begins there again).
    static constexpr float kRunStartRestartY = 0;
    float restartY = kRunStartRestartY;
    float previousPlayerY = 0;
    static constexpr float _forcedDashPower = 100.f;

    // Scene references.
    engine::ParticleSystem* dashAlpha_PS = nullptr;
    engine::ParticleSystem* dashAdd_PS = nullptr;
    engine::ParticleSystem* dashGlow_PS = nullptr;
    engine::ParticleSystem* bounce_PS = nullptr;
    engine::ParticleSystem* fallDown_PS = nullptr;
    engine::ParticleSystem* toxicTouch_PS = nullptr;
    engine::ParticleSystem* explosion_PS = nullptr;
    engine::ParticleSystem* predatorBite_PS = nullptr;  // a predator's bite (a toxic death)
    engine::ParticleSystem* deathFlash_PS = nullptr;    // the flash of light at each death
    engine::Rigidbody* _rig = nullptr;
    engine::CircleCollider* _playerCollider = nullptr;
    engine::SpriteRenderer* body_SR = nullptr;  // the cell itself; hidden while invisible
    engine::Gradient grayGradient;
    // Remembers a dash effect's own colour over lifetime, which the gray look replaces.
    void SaveLook(const engine::ParticleSystem& ps);

    engine::Vec3 _pausedVelocity{};
    float _pausedAngularVelocity = 0;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    NERIVO_MESSAGES(ShowGameOver, ShowReviveMenu)
    NERIVO_REFERENCES(dashAlpha_PS, dashAdd_PS, dashGlow_PS, bounce_PS, fallDown_PS, toxicTouch_PS,
                      explosion_PS, predatorBite_PS, deathFlash_PS, _rig, _playerCollider, body_SR,
                      looks_)

private:
    // A predator's bite is a toxic death to the game (its fish is toxic waste); it only looks
    // its own.
    enum class Death { FallDown, ToxicTouch, Bitten, Explode };
    // The death that touching this toxic object brings.
    static Death ToxicDeathBy(const engine::GameObject& other);
    void Die(Death how);
    // A deadly contact of the plankton's own: shake, game over, the death, the decision later.
    void DeadlyContact(Death how);
    void Freeze();
    void Unfreeze();
    void FaceDirection(engine::Vec2 dir);
    void ReviveTrigger(engine::GameObject& other);
    void TutorialTrigger(engine::GameObject& other);
    void GrayOut();
    void SetGray(bool gray);

    struct SavedLook {
        const engine::ParticleSystem* ps = nullptr;
        bool enabled = false;
        engine::Gradient gradient;
        void VisitReferences(engine::ReferenceVisitor& v) { v.Each(ps); }
    };
    std::array<SavedLook, 3> looks_{};

    PlayerState _currentPlayerState = PlayerState::IDLE;
    bool frozen_ = false;
};
