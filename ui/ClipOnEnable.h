#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class ClipPlayer;
}

// Plays a clip each time its object is shown (a panel that pops in, a button that appears).
class ClipOnEnable : public engine::Component {
public:
    NERIVO_COMPONENT(ClipOnEnable)

    engine::ClipPlayer* player = nullptr;
    std::string clip;

    void OnEnable() override;
    NERIVO_REFERENCES(player)
};
