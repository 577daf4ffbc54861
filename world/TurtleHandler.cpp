#include "world/TurtleHandler.h"

#include <cmath>
#include <numbers>

#include "core/GameManager.h"
#include "core/Managers.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "progression/BadgesManager.h"
#include "progression/ChallengeManager.h"
#include "progression/CustomizationManager.h"
#include "ui/UIManager.h"

using engine::Vec2;
using engine::Vec3;

namespace {

void Progress(ChallengeType t, int amount) {
    if (auto* cm = ChallengeManager::Instance()) cm->UpdateChallengeProgress(t, amount);
}
}  // namespace

void TurtleHandler::Awake() {
    if (saveBanner && GM() && GM()->isTutorialActive) saveBanner->SetActive(true);
    if (auto* cm = CustomizationManager::Instance())
        for (engine::SpriteRenderer* sr : {body, lArm, rArm, lLeg, rLeg})
            if (sr) sr->color = sr->materialColor = cm->CurrentTurtleColor;
    posOffset = transform().Position();
    moveSpeed = engine::Random::Range(15.f, 18.f);
    movementOffset = {engine::Random::Range(-0.5f, 0.5f), 0, 0};
}

bool TurtleHandler::LeftFromARun() {
    const GameState now = GM() ? GM()->CurrentGameState() : GameState::RUNNING;
    const bool afterRun = (now == GameState::PRERUN && previousState == GameState::GAMEOVER) ||
                          (now == GameState::STARTING && (previousState == GameState::GAMEOVER ||
                                                          previousState == GameState::PAUSED));
    previousState = now;
    if (afterRun) RemoveSelf();
    return afterRun;
}

void TurtleHandler::Update() {
    // A paused game runs no physics steps, so the pause is also watched for frame by frame:
    // otherwise a turtle following at the pause would outlive a return to the menu.
    LeftFromARun();
}

void TurtleHandler::FixedUpdate() {
    // After a run, turtles that left their block go with the run before they move again.
    if (LeftFromARun()) return;
    if (state == 0) {
        // Waiting: bob between the rest height and 2 x amplitude above it.
        const float t = static_cast<float>(clock().FixedTime());
        tempPos = posOffset;
        tempPos.y = posOffset.y + amplitude +
                    amplitude * std::cos(std::numbers::pi_v<float> * frequency * t);
        transform().SetPosition(tempPos);
    } else {
        Follow();
    }
    // A saved turtle winds down once it has followed long enough, then fades out.
    if (slowMovement) {
        moveSpeed *= kSlowDown;
        if (moveSpeed < kFadeSpeed) {
            slowMovement = false;
            if (anim)
                anim->SetTrigger("FadeOut");
            else
                OnFadeOutCompleted();  // no fade-out clip to wait for
        }
    }
}

void TurtleHandler::Follow() {
    if (player) {
        const Vec3 here = transform().Position();
        const Vec3 target = player->transform().Position() + movementOffset;
        const Vec2 d = (target - here).xy();
        const float dist = d.Length();
        if (dist > 1e-6f) {
            const Vec2 u = d / dist;
            transform().SetRotationZ(engine::AngleFromUp(u));
            if (dist >= kStopDistance) {
                const float f = dist < 1.f ? 0.25f : dist < 2.f ? 0.5f : 1.f;
                const Vec2 step = u * (clock().DeltaTime() * moveSpeed * f);
                transform().SetPosition({here.x + step.x, here.y + step.y, here.z});
            }
        }
    }
    if (GM() && GM()->CurrentGameState() == GameState::GAMEOVER) {
        posOffset = transform().Position();
        state = 0;
        if (anim) anim->SetBool("IsFollowing", false);
    }
}

void TurtleHandler::OnCollisionEnter(const engine::Collision& c) {
    if (state != 0 || !c.gameObject || !c.gameObject->CompareTag("Player")) return;
    Save(*c.gameObject);
}

void TurtleHandler::Save(engine::GameObject& plankton) {
    player = &plankton;
    if (body) body->sortingOrder = 21;
    for (engine::SpriteRenderer* sr : {lArm, rArm, lLeg, rLeg})
        if (sr) sr->sortingOrder = 20;
    state = 1;
    countedAsFollowing = true;
    if (anim) anim->SetBool("IsFollowing", true);
    if (turtleCollider) turtleCollider->SetEnabled(false);
    if (hintZone) hintZone->SetEnabled(false);
    if (idleParticles) idleParticles->Stop();
    if (bounceParticles) bounceParticles->Play();
    if (saveRing) scene().Spawn(*saveRing, nullptr, transform().Position());
    if (GM()) GM()->ScoreIncrement(1);
    if (auto* ui = UIManager::Instance()) ui->GameMenuIncrementScore();
    if (saveBanner) saveBanner->SetActive(false);
    if (auto* bm = BadgesManager::Instance()) bm->BadgeCurrentIncrement(BadgeType::TOTALTURTLES, 1);
    Invoke("SlowMovement", kFollowSeconds);
    // The group leaves the block, which may be removed while the turtle still follows.
    if (engine::GameObject* group = gameObject().Parent())
        group->transform().SetParent(nullptr, true);
}

void TurtleHandler::SlowMovement() {
    slowMovement = true;
}

void TurtleHandler::TakeOffFollowingCount(bool alsoGameDie) {
    // Only a saved turtle that is still counted: one never saved was never on the count.
    if (!countedAsFollowing) return;
    countedAsFollowing = false;
    Progress(ChallengeType::TURTLES_FOLLOWING, -1);
    if (alsoGameDie) Progress(ChallengeType::GAME_DIE_TURTLES, -1);
}

void TurtleHandler::OnFadeOutCompleted() {
    TakeOffFollowingCount(true);
    RemoveSelf();
}

void TurtleHandler::OnDestroy() {
    // However a saved turtle goes (faded out, out of view, cleared away with the run's
    // blocks), it is no longer following. When the whole scene goes, the challenges may
    // have gone before it: there is no count left to keep.
    if (ChallengeManager::Find()) TakeOffFollowingCount(false);
}

void TurtleHandler::OnBecameInvisible() {
    // A following turtle that drops out of the view keeps following.
    if (state != 0) return;
    TakeOffFollowingCount(false);
    RemoveSelf();
}

void TurtleHandler::RemoveSelf() {
    engine::GameObject* group = gameObject().Parent();
    if (group && group->ChildCount() == 1)
        scene().Remove(*group);
    else
        scene().Remove(gameObject());
}
