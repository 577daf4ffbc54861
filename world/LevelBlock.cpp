/*
 * Prepares a level block when it wakes and runs its rock fall. Awake picks the obstacle set and
 * the colours from the game's current state. The player's first entry leads from OnTriggerEnter to
 * TurnOnGravity and on to ShakeCamera, each either called directly or put off with Invoke;
 * levelAssetNumber decides the waits and which rocks fall.
 */
#include "world/LevelBlock.h"

#include "core/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "progression/CustomizationManager.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"
#include "world/ObjectDestroyer.h"

namespace {
// Sets the mode too, so that the one colour applies whatever mode the system had. Null is accepted
// because ChildEffect may find nothing.
void Tint(engine::ParticleSystem* ps, engine::Color c) {
    if (!ps) return;
    ps->startColor.mode = engine::ParticleColor::Mode::Fixed;
    ps->startColor.color = c;
}

// The n-th particle system below the dust's own object (its child effects), or nullptr.
engine::ParticleSystem* ChildEffect(engine::ParticleSystem& ps, int n) {
    engine::GameObject& o = ps.gameObject();
    for (int i = 0, found = 0; i < o.ChildCount(); ++i)
        if (auto* c = o.Child(i)->GetComponent<engine::ParticleSystem>()) {
            // Children without a particle system are not counted: with one plain child followed by
            // two effects, n = 1 gives the third child.
            if (found == n) return c;
            ++found;
        }
    return nullptr;
}
}  // namespace

int LevelBlock::ObstacleSetFor(int difficulty) {
    switch (difficulty) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 3;
        case 4:
            return 4;
        default:
            return 5;  // 5 and above (10 pulses too), and any stray value
    }
}

float LevelBlock::GravityDelayFor(int n) {
    switch (n) {
        case 13:
            return 0.75f;
        case 15:
            return 0.f;
        case 17:
        case 19:
            return 0.25f;
        default:
            return 0.5f;
    }
}

// Design 20 is not listed, so its shake comes 0.5 + 0.25 = 0.75 s after the entry; design 13 waits
// 0.75 s for the drop and shakes with it.
bool LevelBlock::ShakesAtOnce(int n) {
    switch (n) {
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 21:
            return true;
        default:
            return false;
    }
}

std::vector<engine::GameObject*>& LevelBlock::DifficultyObjects(int n) {
    switch (n) {
        case 1:
            return Difficulty1Objects;
        case 2:
            return Difficulty2Objects;
        case 3:
            return Difficulty3Objects;
        case 4:
            return Difficulty4Objects;
        default:
            return Difficulty5Objects;
    }
}

void LevelBlock::Awake() {
    // Overwrites whatever value the field held before the block woke.
    gravityModifier = kGravityModifier;
    const int difficulty = GameManager::Instance() ? GameManager::Instance()->GameDifficulty : 1;
    // This only switches objects on; the other sets are not hidden here, so a template must hold
    // its obstacle sets inactive.
    for (engine::GameObject* o : DifficultyObjects(ObstacleSetFor(difficulty))) {
        if (!o) continue;
        o->SetActive(true);
        // Difficulty 10 shows the same set as 5, with the pulse as the difference.
        if (difficulty == 10)
            if (auto* a = o->GetComponent<engine::Animator>()) a->SetBool("IsPulsating", true);
    }
    // Without a manager the scenery and the dust keep the colours of the template.
    auto* cm = CustomizationManager::Instance();
    if (!cm) return;
    for (engine::SpriteRenderer* sr : layer1)
        if (sr) sr->color = cm->CurrentLevelMainColor;
    for (engine::SpriteRenderer* sr : starfishAndImprints)
        if (sr) sr->color = cm->CurrentStarFishColor;
    if (!rockParticles) return;
    // Design 18 has its dust in two child effects, so those are tinted and the parent system is
    // left alone.
    if (levelAssetNumber == 18) {
        Tint(ChildEffect(*rockParticles, 0), cm->CurrentLevelMainColor);
        Tint(ChildEffect(*rockParticles, 1), cm->CurrentLevelMainColor);
    } else {
        Tint(rockParticles, cm->CurrentLevelMainColor);
    }
}

void LevelBlock::OnTriggerEnter(engine::Collider& other) {
    if (rigs.empty() || !other.gameObject().CompareTag("Player") || rockDropped) return;
    const float delay = GravityDelayFor(levelAssetNumber);
    if (delay > 0)
        Invoke("TurnOnGravity", delay);
    else
        TurnOnGravity();
    if (rockParticles) rockParticles->Play();
    // Set at the entry and not at the drop, so that entering again during the delay does not start
    // a second fall.
    rockDropped = true;
}

void LevelBlock::Drop(engine::Rigidbody& rig) {
    rig.SetGravityScale(gravityModifier);
    // A falling rock goes once it has fallen out of the view.
    if (auto* d = rig.gameObject().GetComponent<ObjectDestroyer>()) d->SetEnabled(true);
}

// Blanks the entry instead of erasing it: the list keeps its size, so design 15 still chooses
// between the same two places, and TurnOnGravity skips the null. If the rock drawn there is
// already gone, none falls.
void LevelBlock::ForgetRig(engine::Rigidbody& rig) {
    for (engine::Rigidbody*& r : rigs)
        if (r == &rig) r = nullptr;
}

void LevelBlock::TurnOnGravity() {
    // With fewer than two entries design 15 takes the other branch and drops what it has. The size
    // test also guards the indexing of rigs[1].
    if (levelAssetNumber == 15 && rigs.size() >= 2) {
        // One of the two falls; the other is held fast, even when hit.
        const bool secondFalls = engine::Random::Range(0, 2) == 1;
        engine::Rigidbody* held = secondFalls ? rigs[0] : rigs[1];
        engine::Rigidbody* falls = secondFalls ? rigs[1] : rigs[0];
        if (held) {
            held->SetFreezePosition(true, true);
            held->SetFreezeRotation(true);
        }
        if (falls) Drop(*falls);
    } else {
        for (engine::Rigidbody* rig : rigs)
            if (rig) Drop(*rig);
    }
    if (ShakesAtOnce(levelAssetNumber))
        ShakeCamera();
    else
        Invoke("ShakeCamera", 0.25f);
    if (rockParticles) rockParticles->StopEmitting();
}

void LevelBlock::ShakeCamera() {
    // The shake and the sound do not depend on each other; either still happens when the other's
    // manager is absent.
    if (auto* ui = UIManager::Instance()) ui->LongCameraShake();
    if (auto* audio = AudioManager::Instance()) audio->PlayRockBreakAudio();
}
