/*
 * Colours a mushroom from the customization scheme when it wakes and runs its squeeze as a
 * two-step cycle, with isBouncing raised on the player's touch and lowered by SqueezeFinished.
 */
#include "world/MushroomHandler.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "progression/CustomizationManager.h"

void MushroomHandler::Awake() {
    auto* cm = CustomizationManager::Instance();
    if (!cm) return;
    if (_sr) _sr->color = cm->CurrentTurtleColor;
    if (_ps) {
        _ps->startColor.mode = engine::ParticleColor::Mode::Fixed;
        _ps->startColor.color = cm->CurrentTurtleColor;
    }
}

void MushroomHandler::OnTriggerEnter(engine::Collider& other) {
    // Touches during a squeeze are ignored, so the animator's flag is set once per squeeze.
    if (!other.gameObject().CompareTag("Player") || isBouncing) return;
    if (_mushroomAnimator) _mushroomAnimator->SetBool("Bounce", true);
    isBouncing = true;
}

void MushroomHandler::SqueezeFinished() {
    if (_mushroomAnimator) _mushroomAnimator->SetBool("Bounce", false);
    isBouncing = false;
}
