/*
 * Starts one named clip on request; without a player nothing happens.
 */
#include "ui/SimpleTextAnimator.h"

#include "engine/anim/ClipPlayer.h"

void SimpleTextAnimator::PlayAnimation() {
    if (_anim) _anim->Play(_clip);
}
