/*
 * Runs the plankton as a state machine fed by the physics callbacks. UpdateState is the one place
 * that changes state, and it sets clock speed, gravity, collider, particles and body sprite
 * together. Contacts are sorted by tag; a deadly one tells the game manager first, then goes
 * through Die, and ShowGameOver follows half a second later. ResetPlayer and RevivePlayer leave
 * death by choosing posOffset and then entering IDLE, which moves the body there. restartY,
 * updated by the trigger handlers, carries the revive height from one to the other.
 */
#include "player/PlayerHandler.h"

#include <cmath>
#include <numbers>

#include "core/GameClock.h"
#include "core/GameManager.h"
#include "core/Managers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "player/PlayerEffects.h"
#include "progression/BadgesManager.h"
#include "progression/ChallengeManager.h"
#include "progression/CustomizationManager.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"
#include "world/PredatorHandler.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// The deaths' flashes: the cell's own cyan for a fall, the waste's green, a bite's red, a
// gate's fire.
constexpr engine::Color kFallFlash = engine::Color(0.6f, 1.f, 1.f, 0.9f);
constexpr engine::Color kToxicFlash = engine::Color(0.7f, 1.f, 0.35f, 0.9f);
constexpr engine::Color kBiteFlash = engine::Color(1.f, 0.35f, 0.45f, 0.95f);
constexpr engine::Color kExplosionFlash = engine::Color(1.f, 0.85f, 0.55f, 1.f);

// False when there is no game manager, so code behind a Running() check may use GM() without
// testing it for null.
bool Running() {
    return GM() && GM()->CurrentGameState() == GameState::RUNNING;
}
// With no game manager the run counts as Endless, which also skips the gate-run bookkeeping in
// Dash.
bool Endless() {
    return !GM() || GM()->isPlayingEndless;
}

void Progress(ChallengeType t) {
    if (auto* cm = ChallengeManager::Instance()) cm->UpdateChallengeProgress(t, 1);
}
void BadgeUp(BadgeType t) {
    if (auto* bm = BadgesManager::Instance()) bm->BadgeCurrentIncrement(t, 1);
}

// The bounce report shared by walls, obstacles and mushrooms.
void ReportBounce(bool mushroom) {
    using CT = ChallengeType;
    // One bounce feeds several counters: the badge, the overall challenges, the mushroom ones if
    // it was a mushroom, and those of the current mode.
    BadgeUp(BadgeType::BOUNCE);
    Progress(CT::BOUNCE_TOTAL);
    Progress(CT::BOUNCE_ONERUN);
    if (mushroom) {
        Progress(CT::BOUNCE_TOTAL_MUSHROOM);
        Progress(CT::BOUNCE_ONERUN_MUSHROOM);
    }
    Progress(Endless() ? CT::BOUNCE_TOTAL_ENDLESS : CT::BOUNCE_TOTAL_GATERUN);
    Progress(Endless() ? CT::BOUNCE_ONERUN_ENDLESS : CT::BOUNCE_ONERUN_GATERUN);
}
}  // namespace

void PlayerHandler::Start() {
    // The object's place in the scene becomes both the base of the idle bob and the spot
    // ResetPlayer returns to.
    posOffset = startingPos = transform().Position();
    UpdateState(PlayerState::INVISIBLE);
}

// The new state is stored only after the switch, so whatever a case calls still reads the old one
// from CurrentPlayerState(). Entering the same state again repeats its effects.
void PlayerHandler::UpdateState(PlayerState s) {
    engine::Scene& sc = scene();
    switch (s) {
        case PlayerState::INVISIBLE:
            PlayerEffects::Stop(dashGlow_PS);
            break;
        case PlayerState::IDLE:
            SetCharacterParticles(PlayerState::IDLE);
            GameClock::Normal(sc);
            // Unfreeze gives back the velocity saved at death, so the zeroing below has to come
            // after it, or a revived plankton would drift off with its old motion.
            Unfreeze();
            if (_rig) {
                _rig->SetGravityScale(0);
                _rig->SetVelocity({});
                _rig->SetAngularVelocity(0);
            }
            transform().SetRotationZ(0);
            // Entering IDLE moves the plankton to posOffset, so a caller that wants it elsewhere
            // must set posOffset first.
            transform().SetPosition(posOffset);
            previousPlayerY = posOffset.y;
            // Undoes the trigger mode that DEAD switched on, so walls and obstacles are solid
            // again.
            if (_playerCollider) _playerCollider->SetTrigger(false);
            _currentY = 0;
            break;
        case PlayerState::CASTING:
            GameClock::Aiming(sc);
            SetCharacterParticles(PlayerState::CASTING);
            // The first cast is what starts the run: it fades the tutorial out and takes the game
            // from PRERUN into play.
            if (GM() && GM()->CurrentGameState() == GameState::PRERUN) {
                if (UI()) UI()->TutorialFadeOut();
                GM()->StartPlaying();
            }
            break;
        case PlayerState::DASHING:
            GameClock::Normal(sc);
            if (_rig) _rig->SetGravityScale(0.2f);
            SetCharacterParticles(PlayerState::DASHING);
            break;
        case PlayerState::DEAD:
            GameClock::Normal(sc);
            PlayerEffects::Stop(dashGlow_PS);
            PlayerEffects::Stop(dashAlpha_PS);
            PlayerEffects::Stop(dashAdd_PS);
            // As a trigger the dead body no longer pushes or blocks anything, and Freeze then
            // holds it where it died.
            if (_playerCollider) _playerCollider->SetTrigger(true);
            Freeze();
            break;
    }
    _currentPlayerState = s;
    if (body_SR)
        PlayerEffects::ShowBody(body_SR, s != PlayerState::INVISIBLE && s != PlayerState::DEAD);
}

void PlayerHandler::Freeze() {
    // A second call must do nothing, or it would overwrite the saved velocity with that of the
    // body already at rest.
    if (!_rig || frozen_) return;
    Vec2 v = _rig->Velocity();
    _pausedVelocity = {v.x, v.y, 0};
    _pausedAngularVelocity = _rig->AngularVelocity();
    _rig->SetBodyType(engine::BodyType::Static);
    frozen_ = true;
}

void PlayerHandler::Unfreeze() {
    if (!_rig || !frozen_) return;
    // The body has to be Dynamic again before it is given a velocity, as a static body does not
    // move.
    _rig->SetBodyType(engine::BodyType::Dynamic);
    _rig->SetVelocity(_pausedVelocity.xy());
    _rig->SetAngularVelocity(_pausedAngularVelocity);
    frozen_ = false;
}

void PlayerHandler::StartGlowing() {
    UpdateState(PlayerState::IDLE);
}
void PlayerHandler::StartCasting() {
    UpdateState(PlayerState::CASTING);
}

void PlayerHandler::CancelCast() {
    // Returns to flight without a push: time and gravity go back to their dash values and the body
    // keeps the velocity it has. An idle plankton stays idle.
    if (_currentPlayerState != PlayerState::IDLE) UpdateState(PlayerState::DASHING);
}

void PlayerHandler::FaceDirection(Vec2 d) {
    // A vector of almost no length has no direction to normalize, so the plankton stands upright
    // instead.
    transform().SetRotationZ(d.SqrLength() > 1e-12f ? engine::AngleFromUp(d.Normalized()) : 0.f);
}

void PlayerHandler::Dash(Vec2 heading) {
    UpdateState(PlayerState::DASHING);
    if (_rig) {
        // Old motion is cleared so that the dash depends on the aim alone, not on how the plankton
        // was moving.
        _rig->SetVelocity({});
        float power = GM() ? static_cast<float>(GM()->DashPower) : 100.f;
        // The direction is normalized and the length then scales the force: a heading of length 4
        // gives the full power, one of length 2 gives half.
        _rig->AddForce(heading.Normalized() * power * (heading.Length() * 0.25f));
    }
    FaceDirection(heading);
    BadgeUp(BadgeType::DASH);
    if (Audio()) Audio()->PlayDashAudio();
    // In a gate run each dash grays the trail and starts the count of gates passed on one dash
    // from zero.
    if (!Endless()) {
        GrayOut();
        if (GM()) GM()->gatesOnOneDash = 0;
        if (auto* cm = ChallengeManager::Instance()) cm->ResetGateRunComboChallenge();
    }
}

void PlayerHandler::ForceDash(Vec2 direction) {
    if (_rig) {
        _rig->SetVelocity({});
        // The push is ten times stronger while casting: a direction of length 1 gives a force of
        // 1000 instead of 100. The state is left alone, so a cast under way goes on.
        float k = _currentPlayerState == PlayerState::CASTING ? 10.f : 1.f;
        _rig->AddForce(direction * _forcedDashPower * k);
    }
    FaceDirection(direction);
}

void PlayerHandler::GrayOut() {
    // Only the NORMAL character is grayed; the others keep their look.
    if (GM() && GM()->CurrentCharacter != GameCharacter::NORMAL) return;
    SetGray(true);
}

void PlayerHandler::SaveLook(const engine::ParticleSystem& ps) {
    // Takes the slot already held by this effect, or else the first empty one. With three slots, a
    // fourth different effect would not be remembered.
    for (SavedLook& l : looks_)
        if (!l.ps || l.ps == &ps) {
            l = {&ps, ps.colorOverLifetimeEnabled, ps.colorOverLifetime};
            return;
        }
}

void PlayerHandler::SetGray(bool gray) {
    for (engine::ParticleSystem* ps : {dashGlow_PS, dashAlpha_PS, dashAdd_PS}) {
        if (!ps) continue;
        if (gray) {
            ps->EnableColorOverLifetime(true);
            ps->SetColorOverLifetime(grayGradient);
            continue;
        }
        // Looks are matched by the effect's address, so an effect that was never passed to
        // SaveLook keeps the gray gradient.
        for (const SavedLook& l : looks_)
            if (l.ps == ps) {
                ps->EnableColorOverLifetime(l.enabled);
                ps->SetColorOverLifetime(l.gradient);
            }
    }
}

void PlayerHandler::ResetPlayer() {
    // Has to be set before the state changes, because IDLE places the body at posOffset.
    posOffset = startingPos;
    UpdateState(PlayerState::IDLE);
}

void PlayerHandler::RevivePlayer() {
    // Comes back at x 0 and at the height of the last restart point. The sparks are played last,
    // when the body is already there.
    posOffset = {0, restartY, 0};
    UpdateState(PlayerState::IDLE);
    if (!Endless() && GM()) GM()->portalMoveUsed = false;
    PlayerEffects::Bounce(bounce_PS, PlayerEffects::kReviveImpact);
}

void PlayerHandler::Explode() {
    // Only the death itself: unlike DeadlyContact, this neither reports the game over nor
    // schedules the menu, which is left to the caller.
    Die(Death::Explode);
}

void PlayerHandler::ResetParticleColor() {
    // The chosen colours come back.
    SetGray(false);
    // Runs after SetGray, whose saved gradients would otherwise replace the chosen colour.
    if (auto* cust = CustomizationManager::Instance())
        cust->ChangeColor(cust->CurrentPlayerColorId);
}

void PlayerHandler::PlayDashParticles() {
    PlayerEffects::Play(dashAlpha_PS);
    PlayerEffects::Play(dashAdd_PS);
}

void PlayerHandler::PlayIdleParticles() {
    PlayerEffects::Stop(dashAlpha_PS);
    PlayerEffects::Stop(dashAdd_PS);
}

void PlayerHandler::SetCharacterParticles(PlayerState s) {
    // Other characters get no particle changes here, though UpdateState still stops the effects
    // directly on INVISIBLE and DEAD.
    if (GM() && GM()->CurrentCharacter != GameCharacter::NORMAL) return;
    switch (s) {
        case PlayerState::DASHING:
            PlayDashParticles();
            break;
        case PlayerState::CASTING:
            PlayIdleParticles();
            break;
        case PlayerState::IDLE:
            PlayerEffects::Play(dashGlow_PS);
            PlayIdleParticles();
            break;
        default:
            break;
    }
}

void PlayerHandler::FixedUpdate() {
    const float t = static_cast<float>(clock().FixedTime());
    if (_currentPlayerState == PlayerState::IDLE) {
        tempPos = posOffset;
        // The added amplitude keeps the bob at or above its base: with amplitude 0.5 it swings
        // between posOffset.y and 1 unit higher, and with frequency 1 one full swing takes 2
        // seconds.
        tempPos.y = posOffset.y + amplitude +
                    std::cos(t * std::numbers::pi_v<float> * frequency) * amplitude;
        transform().SetPosition(tempPos);
    }
    // Endless: a point for each new multiple of 20 units of height.
    float y = transform().LocalPosition().y;
    if (y > 0) {
        int h = static_cast<int>(y);
        // At y 20.3, h is 20 and scores once; _currentY then becomes 20, so hovering there or
        // falling and climbing back to 20 adds nothing.
        if (h > _currentY && h % 20 == 0 && Endless()) {
            if (GM()) GM()->ScoreIncrement(1);
            if (UI()) UI()->GameMenuIncrementScore();
            _currentY = h;
        }
    }
    // Outside a pause the plankton turns along its velocity at each physics step, and stands
    // upright when at rest.
    if (!GM() || GM()->CurrentGameState() != GameState::PAUSED)
        FaceDirection(_rig ? _rig->Velocity() : Vec2{});
}

void PlayerHandler::Die(Death how) {
    engine::Device::Vibrate();
    // Comes before the effects below, since it stops the trail and hides the cell; it does not
    // move the body, so the position read next is the place of death.
    UpdateState(PlayerState::DEAD);
    if (Audio()) Audio()->PlayDeathAudio();
    // Each death flashes where it happened; a fall's light rises from the bottom edge, where
    // the plankton left the view.
    const Vec2 here = transform().Position().xy();
    switch (how) {
        case Death::FallDown:
            transform().SetRotationZ(0);
            PlayerEffects::PlaceInView(fallDown_PS, scene().MainCamera(), here);
            PlayerEffects::PlaceInView(deathFlash_PS, scene().MainCamera(), here);
            PlayerEffects::Flash(deathFlash_PS, kFallFlash);
            PlayerEffects::Play(fallDown_PS);
            break;
        case Death::ToxicTouch:
            // No camera is passed, so the flash stays exactly at the contact point instead of
            // being lifted into view.
            PlayerEffects::PlaceInView(deathFlash_PS, nullptr, here);
            PlayerEffects::Flash(deathFlash_PS, kToxicFlash);
            PlayerEffects::Play(toxicTouch_PS);
            Progress(ChallengeType::GAME_DIE_TOXIC);
            break;
        case Death::Bitten:
            PlayerEffects::PlaceInView(deathFlash_PS, nullptr, here);
            PlayerEffects::Flash(deathFlash_PS, kBiteFlash);
            PlayerEffects::Play(predatorBite_PS);
            Progress(ChallengeType::GAME_DIE_TOXIC);
            break;
        case Death::Explode:
            PlayerEffects::PlaceInView(deathFlash_PS, nullptr, here);
            PlayerEffects::Flash(deathFlash_PS, kExplosionFlash);
            PlayerEffects::Play(explosion_PS);
            break;
    }
}

PlayerHandler::Death PlayerHandler::ToxicDeathBy(const engine::GameObject& other) {
    const engine::GameObject* group = other.Parent();
    // A predator is recognised by a PredatorHandler on the direct parent of the touched object. An
    // object without a parent counts as plain toxic waste.
    return group && group->GetComponent<PredatorHandler>() ? Death::Bitten : Death::ToxicTouch;
}

void PlayerHandler::DeadlyContact(Death how) {
    if (UI()) UI()->CameraShake();
    if (GM()) GM()->GameOver();
    Die(how);
    // The half second leaves time for the death effect to be seen. ShowGameOver is called by name
    // and is listed in NERIVO_MESSAGES, so renaming it means changing all three places.
    Invoke("ShowGameOver", 0.5f);
}

void PlayerHandler::ShowGameOver() {
    GameManager* gm = GM();
    UIManager* ui = UI();
    if (!gm || !ui) return;
    // The first offer that applies wins: extra life, then the rewarded video, then completed
    // challenges, then the plain game over screen.
    if (gm->isExtraLifeAvailable) {
        ui->BlackScreenRevive();
    } else if (gm->isRewardedVideoAvailable) {
        ShowReviveMenu();
    } else if (auto* cm = ChallengeManager::Instance(); cm && cm->AnyCompleted()) {
        ui->ShowMenuChallengesOnGameOver();
    } else {
        ui->GameOverFadeIn();
    }
}

void PlayerHandler::ShowReviveMenu() {
    if (UI()) UI()->ShowReviveMenu();
}

void PlayerHandler::OnCollisionEnter(const engine::Collision& c) {
    engine::GameObject& other = *c.gameObject;
    // Walls and bouncy obstacles bounce the plankton (a falling rock crushes the bouncy one
    // against the bottom of the view).
    if ((other.CompareTag("ScreenEdge") || other.CompareTag("BouncyObstacle")) && Running()) {
        GameManager* gm = GM();
        engine::Camera* cam = scene().MainCamera();
        if (gm && cam && gm->CurrentCharacter == GameCharacter::BOUNCY &&
            other.Layer() == engine::Layers::NameToLayer("RockFall")) {
            // With screenSize.y at 5 and the plankton 4.8 below the camera, 0.2 is left, which is
            // under 0.3 and counts as crushed.
            float above =
                gm->screenSize.y - (cam->transform().Position().y - transform().Position().y);
            if (above < 0.3f) {
                if (UI()) UI()->CameraShake();
                gm->GameOver();
                Die(Death::FallDown);
                Invoke("ShowGameOver", 0.5f);
            }
        }
        // Only the part of the speed along the normal counts, so sliding along a wall gives the
        // weakest sparks and a head-on hit the strongest.
        PlayerEffects::Bounce(bounce_PS, engine::Vec2::Dot(c.relativeVelocity, c.normal));
        ReportBounce(false);
        if (Audio()) Audio()->PlayBumpAudio();
    }
    // Toxic waste kills on contact while a run is on.
    if (other.CompareTag("ToxicWaste") && Running()) DeadlyContact(ToxicDeathBy(other));
    // A baby turtle is saved by any touch, whatever the plankton is doing.
    if (other.CompareTag("Turtle")) {
        if (GM()) GM()->CurrentTurtlesIncrement();
        if (UI()) UI()->GameMenuIncrementTurtles();
        Progress(ChallengeType::TURTLES_TOTAL);
        Progress(ChallengeType::TURTLES_ONERUN);
        Progress(ChallengeType::TURTLES_FOLLOWING);
        Progress(ChallengeType::GAME_DIE_TURTLES);
        if (Audio()) Audio()->PlayTurtleBump();
    }
}

void PlayerHandler::TutorialTrigger(engine::GameObject& other) {
    restartY = transform().Position().y;
    if (GM()) {
        GM()->TutorialCompleted();
        GM()->GenerateNextLevelBlock();
    }
    // Clearing the tag makes this happen once: the enter, stay and exit handlers all look for it
    // and would otherwise generate another block.
    other.SetTag("Untagged");
}

void PlayerHandler::ReviveTrigger(engine::GameObject& other) {
    restartY = transform().Position().y;
    // Only Endless builds its next block here; in a gate run the line just sets the restart
    // height.
    if (Endless() && GM()) GM()->GenerateNextLevelBlock();
    other.SetTag("Untagged");
}

void PlayerHandler::OnTriggerEnter(engine::Collider& col) {
    engine::GameObject& other = col.gameObject();
    // Each check reads the state afresh: an earlier one may have ended the run.
    if (other.CompareTag("Bottom") && Running()) DeadlyContact(Death::FallDown);
    if (other.CompareTag("ToxicTutorial") && Running() && GM()->isTutorialActive)
        TutorialTrigger(other);
    if (other.CompareTag("RevivePoint") && Running()) ReviveTrigger(other);
    if (other.CompareTag("ToxicWaste") && Running()) DeadlyContact(ToxicDeathBy(other));
    if (other.CompareTag("Mushroom") && Running()) {
        PlayerEffects::Bounce(bounce_PS, PlayerEffects::kMushroomImpact);
        if (Audio()) Audio()->PlayBumpAudio();
        // The push follows the mushroom's own up direction, whatever angle the plankton came from.
        ForceDash(other.transform().Up());
        ReportBounce(true);
    }
    if (other.CompareTag("Portal") && Running()) {
        restartY = transform().Position().y;
        other.SetTag("Untagged");
    }
    if (other.CompareTag("GaterunBackStartingPoint") && Running()) {
        GM()->GenerateNextGaterunBack();
        other.SetTag("Untagged");
    }
}

void PlayerHandler::OnTriggerExit(engine::Collider& col) {
    engine::GameObject& other = col.gameObject();
    // Repeats the checks made on entry: a trigger entered while the game was not running still has
    // its tag and is handled on the way out.
    if (other.CompareTag("ToxicTutorial") && Running() && GM()->isTutorialActive)
        TutorialTrigger(other);
    else if (other.CompareTag("RevivePoint") && Running())
        ReviveTrigger(other);
    if (other.CompareTag("Bottom") && Running()) DeadlyContact(Death::FallDown);
    if (other.CompareTag("GaterunBackStartingPoint") && Running()) {
        GM()->GenerateNextGaterunBack();
        other.SetTag("Untagged");
    }
}

void PlayerHandler::OnTriggerStay(engine::Collider& col) {
    engine::GameObject& other = col.gameObject();
    if (other.CompareTag("ToxicTutorial") && Running() && GM()->isTutorialActive)
        TutorialTrigger(other);
    else if (other.CompareTag("RevivePoint") && Running())
        ReviveTrigger(other);
    if (other.CompareTag("PlayerTurtleCollider") && Running() && GM()->isTutorialActive &&
        !GM()->turtleInfoDisplayed) {
        if (UI())
            UI()->ShowNotificationDialog(
                "Save baby turtle by hitting it to get an extra point! It will follow you for a "
                "while.");
        GM()->turtleInfoDisplayed = true;
    }
    // Catches a plankton that was already inside the bottom zone when the run came on, where the
    // entry check did not count.
    if (other.CompareTag("Bottom") && Running()) DeadlyContact(Death::FallDown);
    if (other.CompareTag("GaterunBackStartingPoint") && Running()) {
        GM()->GenerateNextGaterunBack();
        other.SetTag("Untagged");
    }
}
