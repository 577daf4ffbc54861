#pragma once
#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "progression/BadgeType.h"
#include "progression/BannerNotification.h"

class CameraHandler;

// The one entry to every screen, overlay and transition. Game logic calls it; screens call
// back into it and into GameManager when the user acts or an animation ends.
class UIManager : public nerivo::Singleton<UIManager> {
public:
    NERIVO_COMPONENT(UIManager)

    // Cameras.
    void CameraShake();
    void LongCameraShake();
    void SkipIntro();
    void OrtoCameraSlideDownCompleted();
    void SplashScreenCompleted();

    // The run's HUD and overlays.
    void TutorialFadeOut();
    void GameMenuIncrementScore();
    void GameMenuIncrementTurtles();
    void GameMenuResetTurtleCounter();
    void ShowNoMovesText();
    void ShowNotificationDialog(std::string_view text);
    void HideNotificationDialog();
    void ShowReviveMenu();
    void ReviveExpired();
    void ShowMenuChallengesOnGameOver();
    void GameOverFadeIn();
    void ShowExclamationMark(bool left);
    void HideExclamationMark(bool left);

    // Transitions.
    void BlackScreenSplashFadeOut();
    void BlackScreenRevive();
    void BlackScreenRestart();
    void BlackScreenFadeOut();
    void AdReviveFadeIn();
    void ShowMainMenu();
    void MainMenuGameTitleFadeOutCompleted();
    void UpdateAllBadges();

    // Progression news.
    // Queues a top banner of that kind with its sentence.
    void ShowTopNotification(NotificationType type, std::string_view description);
    // Refreshes the badges menu tile of that type.
    void UpdateBadge(BadgeType type);
    // Marks the badges menu tile of that type as new.
    void ShowNewBadgeLabel(BadgeType type);
    // Sets the challenges menu's level bar to the challenge level progress.
    void MenuChallengesUpdateProgressBar();

    // Scene references.
    CameraHandler* _ortographicCam = nullptr;
    CameraHandler* _parallaxCam = nullptr;

    // What the screens would show (read by tests and the simulator until the screens exist).
    std::string notificationText;
    bool notificationShown = false;
    bool reviveMenuShown = false;
    bool gameOverShown = false;
    bool challengesMenuShown = false;
    int noMovesTextCount = 0;
    std::deque<BannerNotification> topNotifications;  // banners waiting, oldest first
    std::array<int, 10> badgeTileUpdates{};            // tile refreshes, by badge type
    std::vector<BadgeType> newBadgeLabels;             // "new" labels shown, in order
    float levelProgressBarValue = 0;
    int progressBarUpdates = 0;

    static constexpr float kSplashSeconds = 0.5f;

    bool OnMessage(std::string_view name) override;
    void RemapReferences(const engine::CloneMap& map) override;
};
