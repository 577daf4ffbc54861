#pragma once
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "world/GateState.h"

class PortalGenerator;
namespace engine {
class GameObject;
class ParticleSystem;
class Renderer;
}  // namespace engine

// One gate of the gate run: two squares with beams between them. It moves by its state (bob,
// slide with a turn-around inside the screen, turn), and the first time the plankton enters
// its trigger it is passed: the combo grows, the dash comes back, the gate bursts, scores the
// combo and asks for the next one. A gate that leaves every camera's view unpassed while a
// run is going ends the run. Lives on child 0 of a gate copy; the copy's root goes back to
// its generator 1.5 s after the pass.
class PortalHandler : public engine::Component {
public:
    NERIVO_COMPONENT(PortalHandler)

    // Seconds from the pass to the copy's removal (the explosions finish first).
    static constexpr float kRemoveDelay = 1.5f;
    // Seconds from a miss to the revive or game-over decision.
    static constexpr float kGameOverDelay = 0.5f;
    // Difficulties from this one on draw each gate's motion at random.
    static constexpr int kRandomFromDifficulty = 7;

    // The gate's motion for a difficulty: 1 to 6 give STATIC to MOVINGANDROTATING; any other
    // value gives STATIC (a drawn one is always 2 to 5).
    static GateState StateFor(int difficulty);

    // What happens when the copy is made, once it stands where its generator put it: the
    // bob's base, the difficulty and state, the directions, the look in `color`, the squares
    // and beams on again.
    void Prepare(engine::Color color);
    // One physics step of motion, `step` seconds long, at game time `t`.
    void Move(float step, float t);
    // The plankton entered the gate (only the first time counts).
    void Pass();
    // Puts the gate away at `at` while its copy waits in the pool: passed (so it can end no
    // run), still, unseen, its pending calls dropped. Nothing is switched off or on, so taking
    // it back costs no allocation.
    void Park(engine::Vec3 at);
    // The gate left every camera's view: unpassed while running, the run ends.
    void MaybeMiss();
    // The same decision as the plankton's own after a death: revive, offer, challenges or
    // the game-over overlay.
    void ShowGameOver();
    // The end of the gate's explosion: it goes back to its generator (or away).
    void RemovePortal() { Release(); }

    engine::GameObject* LeftSquare = nullptr;
    engine::GameObject* RightSquare = nullptr;
    engine::ParticleSystem* LeftBeam = nullptr;
    engine::ParticleSystem* RightBeam = nullptr;
    engine::ParticleSystem* LeftExplosion = nullptr;
    engine::ParticleSystem* RightExplosion = nullptr;
    GateState currentState = GateState::MOVING;
    engine::Vec3 posOffset{};
    engine::Vec3 tempPos{};
    float amplitude = 0.1f;
    float frequency = 1.f;
    float squareRotationSpeed = 1.f;
    float portalMovementSpeed = 5.f;
    float portalRotationSpeed = 10.f;
    float maxPortalWidth = 4.f;
    bool isMovingLeft = false;
    bool isRotatingLeft = false;
    std::int32_t gameDifficulty = 1;
    bool portalGenerated = false;
    // Put away in the pool (Park): it holds still until it is prepared again.
    bool parked = false;

    // The light between the squares; it also tells the gate when it leaves the view.
    engine::Renderer* beamLine = nullptr;
    // Where the copy goes back to after the pass (nullptr: it is removed from the scene).
    PortalGenerator* _generator = nullptr;

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnBecameInvisible() override;
    NERIVO_MESSAGES(ShowGameOver, RemovePortal)
    NERIVO_REFERENCES(LeftSquare, RightSquare, LeftBeam, RightBeam, LeftExplosion, RightExplosion,
                      beamLine, _generator)

private:
    void Release();
    void Paint(engine::GameObject* square, engine::Color color);
    static void ShowSquare(engine::GameObject* square, bool shown);
};
