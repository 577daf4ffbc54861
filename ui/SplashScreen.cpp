#include "ui/SplashScreen.h"

#include "engine/anim/ClipPlayer.h"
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
