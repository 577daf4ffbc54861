#include "ui/UIManager.h"

#include "core/GameManager.h"
#include "engine/scene/CloneMap.h"
#include "player/CameraHandler.h"
#include "player/PlayerHandler.h"
#include "progression/ChallengeManager.h"

namespace {
GameManager* GM() { return GameManager::Instance(); }
}  // namespace

void UIManager::RemapReferences(const engine::CloneMap& m) {
    _ortographicCam = m.Map(_ortographicCam);
    _parallaxCam = m.Map(_parallaxCam);
}

void UIManager::CameraShake() {
    if (_parallaxCam) _parallaxCam->Shake();
    if (_ortographicCam) _ortographicCam->HardShake();
}

void UIManager::LongCameraShake() {
    if (_ortographicCam) _ortographicCam->LongShake();
}

void UIManager::SkipIntro() {
    if (!GM() || GM()->CurrentGameState() != GameState::STARTING) return;
    if (_ortographicCam) _ortographicCam->SkipIntro();
    if (_parallaxCam) _parallaxCam->SkipIntro();
}

void UIManager::SplashScreenCompleted() {
    if (_ortographicCam) _ortographicCam->SlideDown();
    if (_parallaxCam) _parallaxCam->SlideDown();
}

void UIManager::OrtoCameraSlideDownCompleted() {
    if (GM() && GM()->_player) GM()->_player->StartGlowing();
    // The title fade-in ends in the main menu.
    if (GM()) GM()->MainMenu();
}

void UIManager::TutorialFadeOut() {}
void UIManager::GameMenuIncrementScore() {}
void UIManager::GameMenuIncrementTurtles() {}
void UIManager::GameMenuResetTurtleCounter() {}
void UIManager::ShowNoMovesText() { ++noMovesTextCount; }

void UIManager::ShowNotificationDialog(std::string_view text) {
    notificationText = text;
    notificationShown = true;
    if (GM()) GM()->Notification();
}

void UIManager::HideNotificationDialog() {
    notificationShown = false;
    if (GM()) GM()->NotificationDismiss();
}

void UIManager::ShowReviveMenu() {
    reviveMenuShown = true;
    // No rewarded video can play yet, so the offer runs out at once.
    ReviveExpired();
}

void UIManager::ReviveExpired() {
    reviveMenuShown = false;
    auto* cm = ChallengeManager::Instance();
    if (cm && cm->AnyCompleted())
        ShowMenuChallengesOnGameOver();
    else
        GameOverFadeIn();
}

void UIManager::ShowMenuChallengesOnGameOver() { challengesMenuShown = true; }
void UIManager::GameOverFadeIn() {
    if (auto* cm = ChallengeManager::Instance()) cm->ResetOneRunProgress();
    gameOverShown = true;
}
void UIManager::ShowExclamationMark(bool) {}
void UIManager::HideExclamationMark(bool) {}

void UIManager::BlackScreenSplashFadeOut() {
    // The fade from black and the splash take their time before the cameras slide down.
    Invoke("SplashScreenCompleted", kSplashSeconds);
}

bool UIManager::OnMessage(std::string_view name) {
    if (name == "SplashScreenCompleted") {
        SplashScreenCompleted();
        return true;
    }
    return false;
}

void UIManager::BlackScreenRevive() {
    gameOverShown = false;
    if (GM()) {
        GM()->RevivePlayer();
        GM()->ExtraLifeUsed();
    }
    if (_parallaxCam) _parallaxCam->LockToPlayer();
    if (_ortographicCam) _ortographicCam->LockToPlayer();
}

void UIManager::AdReviveFadeIn() {
    if (GM()) GM()->RevivePlayer();
    if (_parallaxCam) _parallaxCam->LockToPlayer();
    if (_ortographicCam) _ortographicCam->LockToPlayer();
}

void UIManager::BlackScreenRestart() {
    gameOverShown = false;
    challengesMenuShown = false;
    if (_parallaxCam) _parallaxCam->Reset();
    if (_ortographicCam) _ortographicCam->Reset();
    if (GM()) GM()->RestartGame();
}

void UIManager::BlackScreenFadeOut() {
    gameOverShown = false;
    challengesMenuShown = false;
    if (GM()) GM()->BackToMainMenu();
    if (_parallaxCam) _parallaxCam->Reset();
    if (_ortographicCam) _ortographicCam->Reset();
}

void UIManager::ShowMainMenu() {
    if (GM()) GM()->MainMenu();
}

void UIManager::MainMenuGameTitleFadeOutCompleted() {
    if (GM()) GM()->StartGame();
}

void UIManager::UpdateAllBadges() {}

void UIManager::ShowTopNotification(NotificationType type, std::string_view description) {
    topNotifications.emplace_back(type, std::string(description));
}

void UIManager::UpdateBadge(BadgeType type) {
    const auto i = static_cast<std::size_t>(type);
    if (i < badgeTileUpdates.size()) ++badgeTileUpdates[i];
}

void UIManager::ShowNewBadgeLabel(BadgeType type) { newBadgeLabels.push_back(type); }

void UIManager::MenuChallengesUpdateProgressBar() {
    if (auto* cm = ChallengeManager::Instance()) levelProgressBarValue = cm->currentLevelProgress;
    ++progressBarUpdates;
}
