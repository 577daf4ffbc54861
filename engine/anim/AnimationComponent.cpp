/*
 * Ties being enabled to membership in the scene's AnimationSystem.
 */
#include "engine/anim/AnimationComponent.h"

#include "engine/anim/AnimationSystem.h"

namespace engine {

void AnimationComponent::OnEnable() {
    AnimationSystem::For(scene()).Add(this);
    OnAnimationEnable();
}

void AnimationComponent::MakeRoom(const Component&) {
    AnimationSystem::For(scene()).CopyMade();
}

void AnimationComponent::OnDisable() {
    // Find may return null, so disabling also works when the scene has no system.
    if (AnimationSystem* s = AnimationSystem::Find(scene())) s->Remove(this);
    OnAnimationDisable();
}

}  // namespace engine
