#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class ClipPlayer;
}

// A short text that pops up and fades over the run (no moves left, extra life used).
class SimpleTextAnimator : public engine::Component {
public:
    NERIVO_COMPONENT(SimpleTextAnimator)

    // Plays the text's clip from its start.
    void PlayAnimation();

    engine::ClipPlayer* _anim = nullptr;
    std::string _clip;

    NERIVO_REFERENCES(_anim)
};
