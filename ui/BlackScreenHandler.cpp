/*
 * Plays the fade at a given speed and reports its end to the hub.
 */
#include "ui/BlackScreenHandler.h"

#include "engine/anim/ClipPlayer.h"
#include "ui/UIManager.h"

void BlackScreenHandler::FadeOut() {
    Play(1);
}
void BlackScreenHandler::FadeOutToMenu() {
    Play(2);
}

void BlackScreenHandler::Play(float speed) {
    if (_blackScreenAnimator) {
        // The speed is set on kClip but _fadeOutAnim is played, so both must name the same clip.
        _blackScreenAnimator->SetSpeed(kClip, speed);
        if (_blackScreenAnimator->Play(_fadeOutAnim)) return;
    }
    FadeOutCompleted();  // nothing to fade: the fade has ended
}

void BlackScreenHandler::FadeOutCompleted() {
    if (UIManager* ui = UIManager::Instance()) ui->BlackScreenFadeOutCompleted();
}
