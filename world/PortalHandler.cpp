/*
 * Drives one gate through a cycle: Prepare sets it up where it stands, Move animates it each
 * physics step, and then either Pass or MaybeMiss settles it. A pass books the RemovePortal call,
 * which leads through Release to the generator's Recycle and from there to Park; a miss books
 * ShowGameOver instead. The flag portalGenerated ties these together: Prepare clears it, Pass and
 * Park set it, and while it is set the gate can neither be scored nor end a run.
 */
#include "world/PortalHandler.h"

#include <cmath>
#include <numbers>

#include "core/GameManager.h"
#include "core/Managers.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "player/PlayerHandler.h"
#include "progression/ChallengeManager.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"
#include "world/PortalGenerator.h"

namespace {

void Tint(engine::GameObject* o, engine::Color c) {
    if (!o) return;
    if (auto* sr = o->GetComponent<engine::SpriteRenderer>()) sr->color = c;
}
}  // namespace

GateState PortalHandler::StateFor(int difficulty) {
    // The cast needs GateState to list its states in difficulty order from 0: difficulty 1 gives
    // value 0 and 6 gives value 5, while 0 or 7 falls through to STATIC.
    if (difficulty >= 1 && difficulty <= 6) return static_cast<GateState>(difficulty - 1);
    return GateState::STATIC;
}

void PortalHandler::ShowSquare(engine::GameObject* square, bool shown) {
    if (!square) return;
    // The renderers, not the objects: switching objects would register them anew each time.
    if (auto* sr = square->GetComponent<engine::SpriteRenderer>()) sr->SetEnabled(shown);
    for (int i = 0; i < square->ChildCount(); ++i)
        if (auto* sr = square->Child(i)->GetComponent<engine::SpriteRenderer>())
            sr->SetEnabled(shown);
}

void PortalHandler::Paint(engine::GameObject* square, engine::Color color) {
    if (!square) return;
    ShowSquare(square, true);
    Tint(square, color);
    for (int i = 0; i < square->ChildCount(); ++i) Tint(square->Child(i), color);
}

void PortalHandler::Prepare(engine::Color color) {
    posOffset = transform().Position();
    portalGenerated = false;
    parked = false;
    gameDifficulty = GM() ? GM()->GameDifficulty : 1;
    // Only this gate's own number is replaced, with 2 to 5; the generator's tilt goes by the
    // game's difficulty.
    if (gameDifficulty >= kRandomFromDifficulty) gameDifficulty = engine::Random::Range(2, 6);
    currentState = StateFor(gameDifficulty);
    isMovingLeft = transform().Position().x > 0;  // a sliding gate heads for the centre first
    isRotatingLeft = engine::Random::Range(0, 2) == 0;

    // A copy taken again from the pool shows itself whole, in the colour of this scheme.
    Paint(LeftSquare, color);
    Paint(RightSquare, color);
    if (auto* line = dynamic_cast<engine::SpriteRenderer*>(beamLine)) line->color = color;
    if (beamLine) beamLine->SetEnabled(true);
    for (engine::ParticleSystem* beam : {LeftBeam, RightBeam})
        if (beam) {
            beam->startColor.mode = engine::ParticleColor::Mode::Fixed;
            beam->startColor.color = color;
            beam->Clear();
            beam->Play();
        }
    for (engine::ParticleSystem* burst : {LeftExplosion, RightExplosion})
        if (burst) {
            burst->startColor.mode = engine::ParticleColor::Mode::Fixed;
            burst->startColor.color = color;
            burst->Clear();
        }
}

void PortalHandler::FixedUpdate() {
    // A parked gate waits unseen: moving it would only keep its body awake.
    if (parked) return;
    Move(clock().fixedDeltaTime, static_cast<float>(clock().Time()));
}

void PortalHandler::Move(float step, float t) {
    engine::Transform& tr = transform();
    const bool sliding = IsSlidingGate(currentState);
    if (!sliding) {
        // Worked out from posOffset each step, so errors don't add up. With amplitude 0.1 and
        // frequency 1 the gate swings between 0 and 0.2 above its base, once every 2 seconds.
        tempPos = posOffset;
        tempPos.y = posOffset.y + amplitude +
                    amplitude * std::cos(std::numbers::pi_v<float> * frequency * t);
        tr.SetPosition(tempPos);
    }
    if (LeftSquare)
        LeftSquare->transform().SetLocalRotationZ(LeftSquare->transform().LocalRotationZ() +
                                                  squareRotationSpeed * step);
    if (RightSquare)
        RightSquare->transform().SetLocalRotationZ(RightSquare->transform().LocalRotationZ() -
                                                   squareRotationSpeed * step);
    if (sliding) {
        const float sx = GM() ? GM()->screenSize.x : 0.f;
        // The centre turns back half a gate's width from the screen's edge: a half width of 6 and
        // a gate of 4 give 4. The checks below look at x before the step, so the gate may pass the
        // limit by up to one step going right and two going left; a step is 0.1 at speed 5 and
        // 0.02 s.
        const float limit = sx - maxPortalWidth / 2.f;
        engine::Vec3 p = tr.Position();
        float x = p.x;
        if (!isMovingLeft) {
            if (x > limit)
                isMovingLeft = true;  // x stays where it is for this step
            else
                x += portalMovementSpeed * step;
        } else {
            if (x < -limit) isMovingLeft = false;
            x -= portalMovementSpeed * step;
        }
        tr.SetPosition({x, p.y, 0});
    }
    if (IsTurningGate(currentState)) {
        const float turn = portalRotationSpeed * step;
        tr.SetRotationZ(tr.RotationZ() + (isRotatingLeft ? -turn : turn));
    }
}

void PortalHandler::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) Pass();
}

void PortalHandler::Pass() {
    if (portalGenerated) return;
    portalGenerated = true;
    GameManager* gm = GM();
    if (gm) {
        gm->portalMoveUsed = false;
        // Counted before combo is read below, so the third gate on one dash gives a combo of 3 and
        // scores 3.
        ++gm->gatesOnOneDash;
    }
    if (auto* cm = ChallengeManager::Instance())
        cm->UpdateChallengeProgress(ChallengeType::COMBO_GATERUN, 1);

    ShowSquare(LeftSquare, false);
    ShowSquare(RightSquare, false);
    if (beamLine) beamLine->SetEnabled(false);
    if (LeftExplosion) LeftExplosion->Play();
    if (RightExplosion) RightExplosion->Play();
    if (LeftBeam) LeftBeam->StopEmitting(true);
    if (RightBeam) RightBeam->StopEmitting(true);

    if (UI()) UI()->CameraShake();
    const int combo = gm ? gm->gatesOnOneDash : 1;
    if (_generator) _generator->NotePass(combo);
    if (combo > 1 && UI()) UI()->ComboIncrement(combo);
    if (gm) {
        gm->ScoreIncrement(combo);
        gm->ResetPlayerParticleColor();
    }
    if (UI()) UI()->GameMenuIncrementScore();
    if (auto* audio = AudioManager::Instance()) audio->PlayGateExplosionAudio();
    // The gate stays out of the pool until this call fires, so a gate placed meanwhile uses
    // another copy.
    Invoke("RemovePortal", kRemoveDelay);
    if (gm) gm->GenerateNextPortal();
}

void PortalHandler::Park(engine::Vec3 at) {
    // A RemovePortal or ShowGameOver left from the last use would otherwise strike the copy after
    // it has been placed again.
    CancelInvoke();
    // Set before the move below, which takes the gate out of view: during a run MaybeMiss would
    // otherwise count that as a miss.
    portalGenerated = true;
    parked = true;
    currentState = GateState::STATIC;
    posOffset = at;
    transform().SetPosition(at);
    transform().SetRotationZ(0);
    ShowSquare(LeftSquare, false);
    ShowSquare(RightSquare, false);
    if (beamLine) beamLine->SetEnabled(false);
    for (engine::ParticleSystem* ps : {LeftBeam, RightBeam, LeftExplosion, RightExplosion})
        if (ps) ps->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
}

void PortalHandler::OnBecameInvisible() {
    MaybeMiss();
}

void PortalHandler::MaybeMiss() {
    GameManager* gm = GM();
    // A passed gate leaves the view too, as does one put away, so both must get through here
    // without ending the run.
    if (portalGenerated || !gm || gm->CurrentGameState() != GameState::RUNNING) return;
    gm->PlayerExplode();
    if (UI()) UI()->CameraShake();
    gm->GameOver();
    Invoke("ShowGameOver", kGameOverDelay);
}

void PortalHandler::ShowGameOver() {
    if (GameManager* gm = GM(); gm && gm->_player) gm->_player->ShowGameOver();
}

void PortalHandler::Release() {
    // The handler sits on a child while the generator lists roots, so the parent is what Recycle
    // can find. Without a generator the whole copy leaves the scene.
    engine::GameObject* root = gameObject().Parent();
    if (!root) root = &gameObject();
    if (_generator)
        _generator->Recycle(*root);
    else
        scene().Remove(*root);
}
