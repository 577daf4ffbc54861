#pragma once
#include <vector>

#include "engine/scene/Component.h"

// One layer of background scenery that never runs out: its pieces stay where they are in the
// world (the perspective camera gives them their parallax) and each one that falls out of
// the repeating band around the camera's height moves by whole periods to the other end.
class BackgroundScenery : public engine::Component {
public:
    NERIVO_COMPONENT(BackgroundScenery)

    engine::GameObject* view = nullptr;       // the camera the band follows
    float period = 0.f;                       // height of the band, taller than the view
    std::vector<engine::GameObject*> pieces;  // the layer's pieces
    std::vector<float> heights;               // each piece's height within the first band

    // The height of a piece placed at `height` within the band centred on viewY.
    static float Wrap(float height, float viewY, float period);

    void Awake() override { LateUpdate(); }
    void LateUpdate() override;
    NERIVO_REFERENCES(view, pieces)
};
