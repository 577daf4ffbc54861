#pragma once
#include <string>
#include <string_view>

#include "core/Singleton.h"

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

    static constexpr float kSplashSeconds = 0.5f;

    bool OnMessage(std::string_view name) override;
    void RemapReferences(const engine::CloneMap& map) override;
};
