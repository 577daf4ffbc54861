#include "world/FallingRock.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "world/LevelBlock.h"

void FallingRock::Awake() {
    rig_ = gameObject().GetComponent<engine::Rigidbody>();
}

void FallingRock::OnDestroy() {
    // The body may have gone first (components go in order), so it is the one found at Awake.
    if (auto* block = gameObject().GetComponentInParent<LevelBlock>(); block && rig_)
        block->ForgetRig(*rig_);
}
