#include "ui/SimpleTextAnimator.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/CloneMap.h"

void SimpleTextAnimator::PlayAnimation() {
    if (_anim) _anim->Play(_clip);
}

void SimpleTextAnimator::RemapReferences(const engine::CloneMap& m) {
    _anim = m.Map(_anim);
}
