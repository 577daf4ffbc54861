#include "ui/SplashScreen.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/CloneMap.h"
#include "ui/UIManager.h"

void SplashScreen::SplashScreenPlay() {
    if (_splashScreenAnimator && _splashScreenAnimator->Play(kClip)) return;
    // Without its clip the splash has nothing to show: the intro goes on at once.
    SplashScreenCompleted();
}

void SplashScreen::SplashScreenCompleted() {
    if (UIManager* ui = UIManager::Instance()) ui->SplashScreenCompleted();
}

void SplashScreen::SkipIntro() {
    if (_splashScreenAnimator) _splashScreenAnimator->SetSpeed(kClip, 2);
}

bool SplashScreen::OnMessage(std::string_view name) {
    if (name != "SplashScreenCompleted") return false;
    SplashScreenCompleted();
    return true;
}

void SplashScreen::RemapReferences(const engine::CloneMap& m) {
    _splashScreenAnimator = m.Map(_splashScreenAnimator);
}
