/*
 * Plays the title and menu clips and carries out what follows when they end. The title fades and
 * the slide-in each have a completed handler, reached by the clip's event or called directly when
 * the clip cannot play, so the game moves on either way. The handlers tell the hub and the game
 * manager, start the title particles or hide the menu.
 */
#include "ui/MainMenu.h"

#include "core/GameManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"

void MainMenu::Awake() {
    if (_versionText) _versionText->text = GameManager::Instance()->BuildVersionText();
}

bool MainMenu::PlayClip(const std::string& clip) {
    // False covers both a missing animator and a clip it will not play; the fades and the slide-in
    // then count as ended.
    return _mainMenuAnimator && _mainMenuAnimator->Play(clip);
}

void MainMenu::SkipIntro() {
    if (_mainMenuAnimator) _mainMenuAnimator->SetSpeed(kTitleFadeInClip, 2);
}

void MainMenu::GameTitleFadeIn() {
    // Without its clip the title is simply there: the fade has ended.
    if (!PlayClip(_gameTitleFadeIn)) GameTitleFadeInCompleted();
}

void MainMenu::GameTitleFadeOut() {
    if (_titleParticles) _titleParticles->Stop();
    if (!PlayClip(_gameTitleFadeOut)) GameTitleFadeOutCompleted();
}

void MainMenu::GameTitleFadeInCompleted() {
    if (UIManager* ui = UIManager::Instance()) ui->MainMenuGameTitleFadeInCompleted();
    if (GameManager* gm = GameManager::Instance()) gm->MainMenu();
    if (_titleParticles) _titleParticles->Play();
}

void MainMenu::GameTitleFadeOutCompleted() {
    if (UIManager* ui = UIManager::Instance()) ui->MainMenuGameTitleFadeOutCompleted();
    gameObject().SetActive(false);
}

void MainMenu::SplashScreenAnimation() {
    if (_splashScreenAnimator && !_splashScreenClip.empty())
        _splashScreenAnimator->Play(_splashScreenClip);
}

void MainMenu::MenuSlideIn() {
    if (!PlayClip(_slideIn)) MenuSlideInCompleted();
}

void MainMenu::MenuSlideOut() {
    // The slide-out has no completed handler, so the result is not needed.
    PlayClip(_slideOut);
    if (_titleParticles) _titleParticles->Stop();
}

void MainMenu::MenuSlideInCompleted() {
    if (_titleParticles) _titleParticles->Play();
}
