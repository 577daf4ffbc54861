#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "progression/BadgeType.h"
#include "progression/BannerNotification.h"
#include "progression/BannerRing.h"
#include "services/GameService.h"

class CameraHandler;
class PlayerHandler;
class UIAnimator;
class SplashScreen;
class MainMenu;
class ExpandMenu;
class TutorialUI;
class GameMenu;
class PauseMenu;
class ReviveMenu;
class ConfirmationDialog;
class TopNotification;
class ComboText;
class SimpleTextAnimator;
class ChallengesScreen;
class MenuOptions;
class MenuCustomizations;
class GateRunScoreHandler;
class MenuBadges;
class LeaderboardScreen;
class HouseVideoScreen;
class MenuShop;
class RewardedAdsHandler;
namespace engine {
class Animator;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Text;
class Button;
}  // namespace engine::ui

// The one entry to every screen, overlay, dialog and transition. Game logic calls it; the
// screens call back into it (and into GameManager) when the user acts or an animation ends.
// It holds references to the screens and keeps no state of its own. Every operation is safe
// with any screen missing: a screen that is not there is skipped, and a transition whose
// animation is missing ends at once.
class UIManager : public nerivo::Singleton<UIManager> {
public:
    NERIVO_COMPONENT(UIManager)

    // --- Start-up, title and main menu ---
    // Starts the fade from black (GameManager at start-up).
    void BlackScreenSplashFadeOut();
    // The end of a fade from black: while starting, the splash plays and the intro music
    // fades in; otherwise nothing.
    void BlackScreenFadeOutCompleted();
    // The end of the splash: both cameras slide down.
    void SplashScreenCompleted();
    // The end of the gameplay camera's slide: the plankton glows and the title fades in.
    void OrtoCameraSlideDownCompleted();
    // Speeds the intro up (only while starting).
    void SkipIntro();
    // The end of the title fade-in: the start button and the new-items markers appear.
    void MainMenuGameTitleFadeInCompleted();
    // Shows the new-items markers when the customizations or the shop have news.
    void MainMenuShowAlertBadges();
    // Hides the expand button's marker.
    void MainMenuHideExpandButtonAlertBadge();
    // The expand button: folds the button group out or in.
    void ExpandMenuToggle();
    // The start button (main menu only): the title fades out, then the run begins.
    void MainMenuGameTitleFadeOut();
    // The end of the title fade-out: PRERUN and the tutorial hint.
    void MainMenuGameTitleFadeOutCompleted();
    // Puts the main menu back in its place (undoing a slide).
    void ShowMainMenu();

    // --- The challenges menu ---
    // Opens it over the main menu (main menu only).
    void ShowMenuChallenges();
    // Closes it back to the main menu (saving first).
    void HideMenuChallenges();
    // Relays of its slides.
    void MenuChallengesSlideInCompleted();
    void MenuChallengesSlideOutCompleted();
    // Shows it over a finished run (the game-over overlay while the menu is not there).
    void ShowMenuChallengesOnGameOver();
    // Returns from it to the game-over overlay.
    void HideMenuChallengesOnGameOver();
    // Its button: collects completed challenges, or closes the menu when there are none.
    void CollectOrCloseChallengeMenu();

    // --- The options menu ---
    // Opens it over the main menu.
    void ShowMenuOptions();
    // Writes the options file, then closes it back to the main menu.
    void HideMenuOptions();
    // Relays of its slides.
    void MenuOptionsSlideInCompleted();
    void MenuOptionsSlideOutCompleted();
    // The leaderboards button: the game service's leaderboard screen.
    void ShowLeaderboards();

    // --- The shop ---
    // Opens it over the main menu; its news mark is cleared.
    void ShowMenuShop();
    // Saves the progress file, then closes it back to the main menu.
    void HideMenuShop();
    // Relays of its slides.
    void MenuShopSlideInCompleted();
    void MenuShopSlideOutCompleted();

    // --- The badges menu ---
    // Opens it over the main menu / closes it back to the main menu.
    void ShowMenuBadges();
    void HideMenuBadges();
    // Relays of its slides.
    void MenuBadgesSlideInCompleted();
    void MenuBadgesSlideOutCompleted();
    // --- The customizations menu ---
    // Opens it over the main menu; its news marker is cleared.
    void ShowMenuCustomizations();
    // Closes it back to the main menu (nothing is saved: the choice goes with the next save).
    void HideMenuCustomizations();
    // Relays of its slides.
    void MenuCustomizationsSlideInCompleted();
    void MenuCustomizationsSlideOutCompleted();
    // Presses and releases on its entries, by catalogue and id.
    void PlayerColorTouchDown(int colorId);
    void PlayerColorTouchUp(int colorId);
    void PlayerTrailTouchDown(int trailId);
    void PlayerTrailTouchUp(int trailId);
    void BackColorTouchDown(int colorId);
    void BackColorTouchUp(int colorId);

    // --- Forwarders to menus ---
    // Sets the challenges menu's level bar to the challenge level progress.
    void MenuChallengesUpdateProgressBar();
    // Refreshes every badge tile of the badges menu.
    void UpdateAllBadges();
    // Refreshes the badges menu tile of that type.
    void UpdateBadge(BadgeType type);
    // Marks the badges menu tile of that type as new.
    void ShowNewBadgeLabel(BadgeType type);

    // --- Run, pause and game over ---
    // Fades the tutorial hint in.
    void TutorialFadeIn();
    // The first cast of a run: the hint makes way for the HUD.
    void TutorialFadeOut();
    // Fades the HUD in; out only while running.
    void GameMenuFadeIn();
    void GameMenuFadeOut();
    // The HUD: a point scored, a turtle saved, the turtle count reset.
    void GameMenuIncrementScore();
    void GameMenuIncrementTurtles();
    void GameMenuResetTurtleCounter();
    // Shows a gate combo.
    void ComboIncrement(int combo);
    // Pops the no-moves text / the extra-life-used text.
    void ShowNoMovesText();
    void ShowExtraLifeUsedText();
    // Shows / hides the warning mark at the left (true) or right screen edge.
    void ShowExclamationMark(bool isLeft);
    void HideExclamationMark(bool isLeft);
    // A hard shake of both cameras / a long shake of the gameplay camera.
    void CameraShake();
    void LongCameraShake();
    // The pause button (running only): the pause overlay fades in.
    void PauseMenuFadeIn();
    // The continue button: the pause overlay fades out.
    void PauseMenuFadeOut();
    // The end of the pause fade-in: the overlay takes the confirmation's answer.
    void PauseMenuFadeInCompleted();
    // The end of the pause fade-out: the overlay closes and the run goes on.
    void PauseMenuFadeOutCompleted();
    // Offers the video revive with a full countdown.
    void ShowReviveMenu();
    // Closes the revive offer after the video revive.
    void ReviveUsed();
    // Lets the revive countdown run again.
    void ReviveResumeUpdating();
    // The revive countdown ran out: the challenges menu or the game-over overlay.
    void ReviveExpired();
    // The watch-video button: plays the revive video when one is ready.
    void PlayVideoAd();
    // The revive video was watched: the plankton comes back.
    void AdReviveFadeIn();
    // Revives with the extra life.
    void BlackScreenRevive();
    // Revives with the extra life behind a fade to black.
    void BlackScreenReviveFadeIn();
    // Shows the game-over overlay (the run's one-run challenge progress is dropped).
    void GameOverFadeIn();
    // The play-again button: fades to black, then restarts.
    void BlackScreenRestartFadeIn();
    // At full black: a new run (PRERUN).
    void BlackScreenRestart();
    // The way back to the main menu: fades to black and brings the title in.
    void BlackScreenFadeIn();
    // At full black: the run's screens go away and the game returns to the menu.
    void BlackScreenFadeOut();
    // The shop's watch-video button: plays the challenge-skip video.
    void PlaySkipChallengeVideoAd();

    // --- Gate run panels ---
    // Opens the gate-run help in place of the tutorial hint.
    void ShowGateRunInfo();
    // Closes the help; before a gate run the hint and the two buttons come back and the help
    // is stored as seen.
    void HideGateRunInfo();
    // Opens today's scores panel in its loading look (the results button: the hint fades out).
    void ShowGateRunScoresLoadingScreen(bool btnClick);
    // Fills the panel with today's scores as the game service gave them, the user's own entry
    // (none: no row is the user's) and the names in the order of the scores; empty scores
    // show the empty look.
    void ShowGateRunScores(const std::vector<LeaderboardScore>& scores,
                           const std::optional<LeaderboardScore>& playerScore,
                           const std::vector<std::string>& userNames);
    // Closes the panel; today's results are not offered again by themselves; before a gate
    // run the hint and the two buttons come back.
    void HideGateRunScores();
    // The results button: today's scores are loaded and shown.
    void GateRunResultsClicked();

    // --- Leaderboards ---
    // Opens the game's own leaderboard screen (the desktop services show theirs here).
    void OpenLeaderboardScreen();
    // Its close button.
    void HideLeaderboards();

    // --- Sharing ---
    // The game-over overlay's share button: the result's picture and text.
    void ShareScore();
    // The badges menu's share button: the whole screen.
    void ShareBadges();

    // --- The back button (Esc on the desktop, the phone's back key) ---
    // Closes the topmost thing, as the back button does: a video or a message, a question
    // (answered "no"), a menu, the pause overlay (the run goes on); in a run it pauses. Asked
    // from the top layer down, the first screen that is open takes the press. False when
    // nothing answered (the main menu, a fade under way).
    bool Back();
    // The layers, topmost first. Screens registered on one layer are asked in the reverse
    // order of registration.
    static constexpr int kBackLayerVideo = 500;     // a video shown over everything
    static constexpr int kBackLayerMessage = 400;   // the message dialog
    static constexpr int kBackLayerQuestion = 300;  // the yes/no dialog
    static constexpr int kBackLayerPanel = 250;     // a panel opened over a menu
    static constexpr int kBackLayerMenu = 200;      // a menu over the main menu or a run's end
    static constexpr int kBackLayerPause = 100;     // the pause overlay
    static constexpr int kBackLayerRun = 0;         // a run that can pause
    // A screen that answers the back button (a menu registers once when it is built):
    // `close` closes it and returns true when it was open and took the press, false to let
    // the layers below answer. Returns an id for RemoveBackHandler.
    int AddBackHandler(int layer, std::function<bool()> close);
    void RemoveBackHandler(int id);

    // --- Dialogs and banners ---
    // Opens the yes/no dialog with a question; refused (a log line) when nobody is subscribed
    // to its answer, since a question nobody answers could never be closed.
    void ShowConfirmationDialog(std::string_view text);
    void HideConfirmationDialog();
    // Opens the one-button message dialog; a running game freezes until it is closed.
    void ShowNotificationDialog(std::string_view text);
    // The dialog's button: closes it (a frozen run goes on).
    void HideNotificationDialog();
    // Queues a top banner of that kind with its sentence.
    void ShowTopNotification(NotificationType type, std::string_view description);

    // The texts this hub shows in the notification dialog.
    static constexpr const char* kVideoNotAvailable = "Video Ad is not available. Try again later.";
    static constexpr const char* kVideoProblem =
        "There was a problem with loading video ad. Try again later.";
    static constexpr const char* kCollectFirst =
        "You have to collect your completed challenges first before you can this. Go to "
        "Challenges menu, collect all completed challenges, then try again.";
    // A saved file is there but cannot be read (no permission): said once in the main menu.
    static constexpr const char* kProgressUnreadable =
        "Your saved progress cannot be read, so it was not loaded and will not be saved over. "
        "Let the game read its files, then start it again.";
    static constexpr const char* kOptionsUnreadable =
        "Your options cannot be read, so they were not loaded and will not be saved over. Let "
        "the game read its files, then start it again.";
    // Placement names of the rewarded videos.
    static constexpr const char* kRevivePlacement = "Revive";
    static constexpr const char* kSkipChallengePlacement = "SkipChallenge";

    // --- The shop's daily free skip (the shop menu connects here) ---
    // A video became available: the shop's free-skip item is shown from now on.
    void MenuShopShowFreeSkipItem();
    // The "SkipChallenge" video was watched: the shop's skip screen opens.
    void MenuShopShowFreeSkipScreen();
    // What the shop shows of the free skip while it is not in the scene (read by tests): the
    // item has been made visible; how many times the skip screen was asked for.
    bool freeSkipItemShown = false;
    int freeSkipScreenRequests = 0;

    // Scene references.
    UIAnimator* _uiAnimator = nullptr;
    SplashScreen* _splashScreen = nullptr;
    CameraHandler* _ortographicCam = nullptr;
    CameraHandler* _parallaxCam = nullptr;
    PlayerHandler* _player = nullptr;
    MainMenu* _mainMenu = nullptr;
    ChallengesScreen* _menuChallenges = nullptr;
    MenuOptions* _menuOptions = nullptr;
    MenuBadges* _menuBadges = nullptr;
    MenuCustomizations* _menuCustomizations = nullptr;
    MenuShop* _menuShop = nullptr;
    ExpandMenu* _expandMenu = nullptr;
    TutorialUI* _tutorial = nullptr;
    GameMenu* _gameMenu = nullptr;
    PauseMenu* _pauseMenu = nullptr;
    ReviveMenu* _reviveMenu = nullptr;
    RewardedAdsHandler* _adsHandler = nullptr;
    engine::GameObject* _endMenu = nullptr;
    engine::Animator* _pauseMenuAnimator = nullptr;
    ConfirmationDialog* _confirmDialog = nullptr;
    engine::GameObject* _notificationDialog = nullptr;
    engine::ui::Text* _notificationText = nullptr;
    TopNotification* _topNotification = nullptr;
    engine::GameObject* _leftExclamation = nullptr;
    engine::GameObject* _rightExclamation = nullptr;
    engine::GameObject* _gateRunInfo = nullptr;
    engine::GameObject* _gateRunHelpBtn = nullptr;
    engine::GameObject* _gateRunResultsBtn = nullptr;
    GateRunScoreHandler* _gateRunScores = nullptr;
    ComboText* _comboText = nullptr;
    LeaderboardScreen* _leaderboardScreen = nullptr;
    HouseVideoScreen* _houseVideo = nullptr;
    SimpleTextAnimator* _nomovesText = nullptr;
    SimpleTextAnimator* _extraLifeUsedText = nullptr;
    engine::GameObject* _expandButtonAlertBadge = nullptr;
    engine::GameObject* _customizationsButtonAlertBadge = nullptr;
    engine::GameObject* _shopButtonAlertBadge = nullptr;
    engine::ui::Button* _startGameBtn = nullptr;
    // The full-screen tap area bound to SkipIntro, shown from the fade from black until the
    // title has faded in.
    engine::GameObject* _skipIntroArea = nullptr;

    // What the menus of later parts will show, kept until they are in the scene (read by the
    // progression's tests): every banner requested (the most recent kBannerRecord), the badge
    // tile refreshes and "new" labels (the most recent kBannerRecord), and the challenge level
    // bar. Kept in storage made once, so that a banner in play allocates nothing.
    static constexpr size_t kBannerRecord = 64;
    BannerRing topNotifications{kBannerRecord};
    std::array<int, 10> badgeTileUpdates{};
    std::vector<BadgeType> newBadgeLabels;
    float levelProgressBarValue = 0;
    int progressBarUpdates = 0;

    // The name of the topmost screen open ("MainMenu", "Challenges", "Hud", "GameOver", ...),
    // as the simulator's summary reports it.
    std::string_view TopScreenName() const;

    NERIVO_MESSAGES(BlackScreenFadeOutCompleted, SplashScreenCompleted, SkipIntro, ExpandMenuToggle,
                    MainMenuGameTitleFadeOut, ShowMenuChallenges, CollectOrCloseChallengeMenu,
                    MenuChallengesSlideInCompleted, MenuChallengesSlideOutCompleted, ShowMenuShop,
                    HideMenuShop, MenuShopSlideInCompleted, MenuShopSlideOutCompleted,
                    ShowMenuBadges, HideMenuBadges, MenuBadgesSlideInCompleted,
                    MenuBadgesSlideOutCompleted, ShowMenuOptions, HideMenuOptions,
                    MenuOptionsSlideInCompleted, MenuOptionsSlideOutCompleted, ShowLeaderboards,
                    ShowMenuCustomizations, HideMenuCustomizations,
                    MenuCustomizationsSlideInCompleted, MenuCustomizationsSlideOutCompleted,
                    TutorialFadeIn, GameMenuFadeIn, GameMenuFadeOut, ShowExtraLifeUsedText,
                    PauseMenuFadeIn, PauseMenuFadeOut, PauseMenuFadeInCompleted,
                    PauseMenuFadeOutCompleted, ReviveResumeUpdating, PlayVideoAd,
                    PlaySkipChallengeVideoAd, MenuShopShowFreeSkipItem, MenuShopShowFreeSkipScreen,
                    BlackScreenReviveFadeIn, BlackScreenRestartFadeIn, BlackScreenFadeIn,
                    ShowGateRunInfo, HideGateRunInfo, HideGateRunScores, GateRunResultsClicked,
                    HideNotificationDialog, HideLeaderboards, ShareScore, ShareBadges)
    NERIVO_REFERENCES(_uiAnimator, _splashScreen, _ortographicCam, _parallaxCam, _player, _mainMenu,
                      _menuChallenges, _menuOptions, _menuBadges, _menuCustomizations, _menuShop,
                      _expandMenu, _tutorial, _gameMenu, _pauseMenu, _reviveMenu, _adsHandler,
                      _endMenu, _pauseMenuAnimator, _confirmDialog, _notificationDialog,
                      _notificationText, _topNotification, _leftExclamation, _rightExclamation,
                      _gateRunInfo, _gateRunHelpBtn, _gateRunResultsBtn, _gateRunScores, _comboText,
                      _nomovesText, _extraLifeUsedText, _expandButtonAlertBadge,
                      _customizationsButtonAlertBadge, _shopButtonAlertBadge, _startGameBtn,
                      _skipIntroArea, _leaderboardScreen, _houseVideo)

    // Registers the screens built apart from the hub with the back button.
    void Start() override;
    // Answers the back button of the frame.
    void Update() override;

private:
    struct BackHandler {
        int id = 0;
        int layer = 0;
        std::function<bool()> close;
    };
    std::vector<BackHandler> backHandlers_;  // by layer, topmost first
    int nextBackId_ = 1;
    // The hub's own screens' answers to the back button.
    bool BackMessage();
    bool BackQuestion();
    bool BackChallengesMenu();
    bool BackPause();
    bool BackRun();
    void SetTrigger(const char* name);
    void ResetTrigger(const char* name);
    bool HasOverlay() const;
    // Whether the overlay is on its way to full black for the menu or a new run and has not
    // reached it: the screens it leaves take no more taps, and nothing else may take the
    // overlay over (the black would never come and the game would stay where it was).
    bool GoingToBlack() const;
    // Whether start was pressed and the title is fading out into the run.
    bool RunStarting() const;
    void SetGateRunButtons(bool shown);
    // Whether a screen's controls take taps (its canvas group); a screen that is fading out
    // takes none, so none of its buttons can start a second transition.
    static void SetInteractable(engine::GameObject* screen, bool on);
    void SetPauseMenuInteractable(bool on);
    void LockCamerasToPlayer();
    void ResetCameras();
    PlayerHandler* Player() const;
};
