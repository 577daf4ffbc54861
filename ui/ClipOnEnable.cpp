#include "ui/ClipOnEnable.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/CloneMap.h"

void ClipOnEnable::OnEnable() {
    if (player && !clip.empty()) player->Play(clip);
}

void ClipOnEnable::RemapReferences(const engine::CloneMap& m) {
    player = m.Map(player);
}
