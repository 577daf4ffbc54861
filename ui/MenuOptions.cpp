/*
 * Shows the current settings in the options menu and applies changes at once, to GameManager or,
 * for the volume, to the audio output. An on/off option has no flag here: the active state of its
 * check mark is the value that a toggle flips. Opening refreshes the marks, the frame-rate choices
 * and the slider before the slide clip starts. The end of a slide is passed on to UIManager.
 */
#include "ui/MenuOptions.h"

#include <utility>

#include "core/GameManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/Device.h"
#include "engine/platform/Display.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"

namespace {

void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
bool Shown(const engine::GameObject* o) {
    return o && o->ActiveSelf();
}
void SelectSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUISelectAudio();
}

}  // namespace

// The rate must match an entry of kFrameRates exactly, and its index picks the x: 90 is at index 2
// and gives 120. Anything else, such as 144 or the 0 passed when there is no GameManager, gives
// 30.
float MenuOptions::MarkXFor(int fps) {
    for (size_t i = 0; i < kFrameRates.size(); ++i)
        if (kFrameRates[i] == fps) return kMarkX[i];
    return kOtherRateMarkX;
}

void MenuOptions::OptionsSlideIn() {
    GameManager* gm = GameManager::Instance();
    Show(_invertDrag, gm && gm->isDragInverted);
    Show(_showTouch, gm && gm->showTouch);
    const int r = engine::Display::RefreshRate();
    Show(_fpsCheckBox120, r >= 120);
    Show(_fpsCheckBox90, r >= 90);
    Show(_fpsCheckBox60, r >= 60);
    Show(_fpsCheckBox30, true);
    CheckCurrentFPSBox();
    // The volume is not stored: the slider shows the output's volume as it is now.
    if (_volumeSlider) _volumeSlider->SetValueWithoutNotify(engine::AudioListener::Volume());
    // With no animator, or no such clip to play, no end event would come, so the end is reported
    // at once and UIManager still hears of it.
    if (!_optionsAnimator) return SlideInCompleted();
    _optionsAnimator->Stop();
    if (!_optionsAnimator->Play(_slideIn)) SlideInCompleted();
}

void MenuOptions::CheckCurrentFPSBox() {
    GameManager* gm = GameManager::Instance();
    SetMarkX(MarkXFor(gm ? gm->frameRate : 0));
}

void MenuOptions::SetMarkX(float x) {
    if (_fpsCheckBoxInner)
        _fpsCheckBoxInner->SetAnchoredPosition({x, _fpsCheckBoxInner->anchoredPosition.y});
}

void MenuOptions::OptionsSlideOut() {
    if (!_optionsAnimator) return SlideOutCompleted();
    _optionsAnimator->Stop();
    if (!_optionsAnimator->Play(_slideOut)) SlideOutCompleted();
}

void MenuOptions::SlideInCompleted() {
    if (UIManager* ui = UIManager::Instance()) ui->MenuOptionsSlideInCompleted();
}

void MenuOptions::SlideOutCompleted() {
    if (UIManager* ui = UIManager::Instance()) ui->MenuOptionsSlideOutCompleted();
}

void MenuOptions::VolumeOnChange(float newVolume) {
    engine::AudioListener::SetVolume(newVolume);
}

void MenuOptions::InvertDragToggle() {
    const bool on = !Shown(_invertDrag);
    Show(_invertDrag, on);
    if (GameManager* gm = GameManager::Instance()) gm->isDragInverted = on;
    SelectSound();
}

void MenuOptions::ShowTouchToggle() {
    const bool on = !Shown(_showTouch);
    Show(_showTouch, on);
    if (GameManager* gm = GameManager::Instance()) gm->showTouch = on;
    SelectSound();
}

void MenuOptions::SelectFPSOption(int i) {
    GameManager* gm = GameManager::Instance();
    // Leaving here also skips the sound. With 144 stored the mark sits on 60, yet pressing 60
    // still sets it, since the test uses the rate and not the mark.
    if (gm && i == gm->frameRate) return;
    for (size_t k = 0; k < kFrameRates.size(); ++k)
        if (kFrameRates[k] == i) {
            if (gm) gm->SetCurrentFrameRate(i);
            SetMarkX(kMarkX[k]);
            break;
        }
    SelectSound();
}

void MenuOptions::OpenTwitter() {
    if (AudioManager* audio = AudioManager::Instance()) audio->UIClickAudio();
    if (socialUrl.empty() || !engine::Device::OpenURL(socialUrl))
        engine::Log::Write("[MenuOptions] The social-media page could not be opened.");
}
