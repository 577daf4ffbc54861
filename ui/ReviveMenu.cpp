#include "ui/ReviveMenu.h"

#include "engine/input/Input.h"
#include "engine/scene/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Slider.h"
#include "ui/UIManager.h"

void ReviveMenu::ResetProgress() {
    if (countDownSlider) countDownSlider->SetValue(countDownSlider->MaxValue());
    isUpdating = true;
    pressed_ = false;
    pendingTaps_ = 0;
}

void ReviveMenu::WatchAdClicked() {
    isUpdating = false;
}
void ReviveMenu::ResumeUpdating() {
    isUpdating = true;
}

void ReviveMenu::OnEnable() {
    pressed_ = false;
    pendingTaps_ = 0;
}

void ReviveMenu::Update() {
    engine::Input& in = scene().input();
    if (in.GetPointerDown()) pressed_ = true;
    if (in.GetPointerUp() && pressed_) {
        pressed_ = false;
        if (!in.IsPointerOverControl()) ++pendingTaps_;
    }
}

void ReviveMenu::FixedUpdate() {
    if (!countDownSlider) return;
    if (!isUpdating) {
        pendingTaps_ = 0;  // taps while a video plays are not skips
        return;
    }
    UIManager* ui = UIManager::Instance();
    engine::ui::Slider& s = *countDownSlider;
    // The countdown runs down first, so the offer that ends this frame takes no more taps.
    const float d = value * clock().DeltaTime();
    if (s.Value() - d > s.MinValue()) {
        s.SetValue(s.Value() - d);
    } else {
        pendingTaps_ = 0;
        if (ui) ui->ReviveExpired();
        return;
    }
    // Each tap of the frame shortens the offer; the one that empties it ends it.
    for (; pendingTaps_ > 0; --pendingTaps_) {
        if (s.Value() - kTapCost > s.MinValue()) {
            s.SetValue(s.Value() - kTapCost);
        } else {
            pendingTaps_ = 0;
            if (ui) ui->ReviveExpired();
            return;
        }
    }
}
