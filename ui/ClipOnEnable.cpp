/*
 * Starts the set clip on every enable, given a player and a clip name.
 */
#include "ui/ClipOnEnable.h"

#include "engine/anim/ClipPlayer.h"

void ClipOnEnable::OnEnable() {
    if (player && !clip.empty()) player->Play(clip);
}
