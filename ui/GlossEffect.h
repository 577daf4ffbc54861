#pragma once
#include "engine/scene/Component.h"

namespace engine::ui {
class RectTransform;
}

// A shine that sweeps over a picture again and again (on real time, so it moves in every
// state): a band of light below a clipping rectangle, carried from one side to the other,
// then a rest.
class GlossEffect : public engine::Component {
public:
    NERIVO_COMPONENT(GlossEffect)

    static constexpr float kSweepSeconds = 0.9f;
    static constexpr float kRestSeconds = 1.6f;

    // Switches the shine on / off (off hides the band).
    void SetOn(bool on);
    bool IsOn() const { return on_; }
    // Starts the sweep from its beginning.
    void Play();
    // Seconds into the current sweep and rest.
    float Time() const { return time_; }

    engine::ui::RectTransform* band = nullptr;  // moved across the clip's width
    float width = 200;                          // how far the band travels either side

    void Update() override;
    NERIVO_REFERENCES(band)

private:
    void Place();
    bool on_ = false;
    float time_ = 0;
};
