#include "ui/UIAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/scene/CloneMap.h"
#include "ui/UIManager.h"

namespace {
UIManager* UI() {
    return UIManager::Instance();
}
}  // namespace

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

bool UIAnimator::OnMessage(std::string_view name) {
    if (name == "BlackScreenSplashFadeOutCompleted")
        BlackScreenSplashFadeOutCompleted();
    else if (name == "BlackScreenFadeInCompleted")
        BlackScreenFadeInCompleted();
    else if (name == "GameRestart")
        GameRestart();
    else if (name == "GameRevive")
        GameRevive();
    else if (name == "PauseMenuFadeInCompleted")
        PauseMenuFadeInCompleted();
    else if (name == "PauseMenuFadeOutCompleted")
        PauseMenuFadeOutCompleted();
    else
        return false;
    return true;
}

void UIAnimator::RemapReferences(const engine::CloneMap& m) {
    anim = m.Map(anim);
}
