/*
 * Passes the clip events of the overlay animator on to the UI hub and drops them when there is no
 * hub. BlackScreenFadeInCompleted leads to the hub's BlackScreenFadeOut, which swaps the screens
 * at full black.
 */
#include "ui/UIAnimator.h"

#include "core/Managers.h"
#include "engine/anim/Animator.h"
#include "ui/UIManager.h"

// The end step follows on either path: from the clip's event, or directly.
void UIAnimator::BlackScreenSplashFadeOut() {
    if (anim && anim->Play(kSplashFadeState)) return;
    // No overlay animation: the screen is already clear, so the fade has ended.
    BlackScreenSplashFadeOutCompleted();
}

void UIAnimator::BlackScreenSplashFadeOutCompleted() {
    if (UI()) UI()->BlackScreenFadeOutCompleted();
}
void UIAnimator::BlackScreenFadeInCompleted() {
    if (UI()) UI()->BlackScreenFadeOut();
}
void UIAnimator::GameRestart() {
    if (UI()) UI()->BlackScreenRestart();
}
void UIAnimator::GameRevive() {
    if (UI()) UI()->BlackScreenRevive();
}
void UIAnimator::PauseMenuFadeInCompleted() {
    if (UI()) UI()->PauseMenuFadeInCompleted();
}
void UIAnimator::PauseMenuFadeOutCompleted() {
    if (UI()) UI()->PauseMenuFadeOutCompleted();
}
