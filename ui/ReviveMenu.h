#pragma once
#include "engine/scene/Component.h"

namespace engine::ui {
class Slider;
}

// The revive offer: a bar counts down on physics steps while the offer is shown; each tap
// outside the buttons shortens it; when it runs out the run ends. Watching the video stops
// the countdown until the video reports back.
class ReviveMenu : public engine::Component {
public:
    NERIVO_COMPONENT(ReviveMenu)

    // How much one tap outside the buttons takes off the bar.
    static constexpr float kTapCost = 0.3f;

    // Fills the bar and lets it run.
    void ResetProgress();
    // The watch-video control: the countdown stops.
    void WatchAdClicked();
    // The countdown runs again.
    void ResumeUpdating();

    engine::ui::Slider* countDownSlider = nullptr;
    bool isUpdating = true;
    float value = 0.2f;  // slider units per second of game time

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    NERIVO_REFERENCES(countDownSlider)

private:
    // Taps are seen every frame and paid at the next physics step, so none is lost in a frame
    // without a step. Only taps that began while the offer was up count (the release of an
    // aim held through the death is not a tap).
    bool pressed_ = false;
    int pendingTaps_ = 0;
};
