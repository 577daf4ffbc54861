/*
 * Steers the game's screens from one hub: it switches their objects on and off, sets triggers on
 * the overlay animator, changes the music and tells the game manager which step has been reached.
 * A transition that takes time is split in two: one method starts the animation, and a second one,
 * called at its end or at full black, makes the switch. Where the overlay is missing, the hub
 * calls the second half itself, so the flow goes on. The game state decides which calls are
 * accepted. The back button walks a list of handlers sorted by layer, merged with the hub's own
 * screens.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/GameManager.h"
#include "core/Managers.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/CameraHandler.h"
#include "player/PlayerHandler.h"
#include "progression/ChallengeManager.h"
#include "services/AdSdk.h"
#include "services/AudioManager.h"
#include "services/RewardedAdsHandler.h"
#include "ui/ChallengesScreen.h"
#include "ui/ComboText.h"
#include "ui/ConfirmationDialog.h"
#include "ui/ExpandMenu.h"
#include "ui/GameMenu.h"
#include "ui/GateRunScoreHandler.h"
#include "ui/HouseVideoScreen.h"
#include "ui/LeaderboardScreen.h"
#include "ui/MainMenu.h"
#include "ui/MenuBadges.h"
#include "ui/MenuCustomizations.h"
#include "ui/MenuOptions.h"
#include "ui/MenuShop.h"
#include "ui/PauseMenu.h"
#include "ui/ReviveMenu.h"
#include "ui/SimpleTextAnimator.h"
#include "ui/SplashScreen.h"
#include "ui/TopNotification.h"
#include "ui/TutorialUI.h"
#include "ui/UIAnimator.h"

namespace {

// False without a game manager, so code behind a true result may use GM() without a test of its
// own.
bool InState(GameState s) {
    return GM() && GM()->CurrentGameState() == s;
}

// No challenge manager counts as nothing completed, which lets ReviveExpired go straight to the
// game-over overlay.
bool AnyChallengeCompleted() {
    ChallengeManager* cm = ChallengeManager::Instance();
    return cm && cm->AnyCompleted();
}

// Whether the control a news mark sits on can be used (a mark without a control: yes).
bool Unlocked(const engine::GameObject* mark) {
    // The mark is a child of its control, so the button is looked for on the parent; a parent
    // without a button counts as usable.
    const engine::GameObject* control = mark ? mark->Parent() : nullptr;
    const auto* button = control ? control->GetComponent<engine::ui::Button>() : nullptr;
    return !button || button->interactable;
}

// Null is accepted, so a scene may leave out optional objects and the callers need no test.
void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
template <class T>
void ShowScreen(T* screen, bool shown) {
    // Switches the whole object the component sits on, not just the component.
    if (screen) screen->gameObject().SetActive(shown);
}

// The run's music follows the screens: the menu tune until a run is chosen, the gameplay
// tune from the first cast to the game-over overlay or the return to the menu.
void MenuMusicOut() {
    if (Audio()) Audio()->FadeOutMenuMusic();
}
void MenuMusicIn() {
    if (Audio()) Audio()->FadeInMenuMusic();
}
void GameplayMusicIn() {
    if (Audio()) Audio()->FadeInGameplayMusic();
}
void GameplayMusicOut() {
    if (Audio()) Audio()->FadeOutGameplayMusic();
}
// Quieter under the pause overlay.
constexpr float kPausedMusicVolume = 0.25f;

}  // namespace

// --- Helpers ------------------------------------------------------------------------------

bool UIManager::HasOverlay() const {
    // An animator without a controller counts as no overlay, since its triggers would start no
    // clip and no end event would come. Methods that wait for such an event test this and run the
    // end step directly.
    return _pauseMenuAnimator && _pauseMenuAnimator->Controller();
}

void UIManager::SetTrigger(const char* name) {
    if (HasOverlay()) _pauseMenuAnimator->SetTrigger(name);
}

void UIManager::ResetTrigger(const char* name) {
    if (HasOverlay()) _pauseMenuAnimator->ResetTrigger(name);
}

// The buttons belong to the wait before the first cast of a gate run; the panels and the first
// cast hide them.
void UIManager::SetGateRunButtons(bool shown) {
    Show(_gateRunHelpBtn, shown);
    Show(_gateRunResultsBtn, shown);
}

void UIManager::LockCamerasToPlayer() {
    if (_parallaxCam) _parallaxCam->LockToPlayer();
    if (_ortographicCam) _ortographicCam->LockToPlayer();
}

void UIManager::ResetCameras() {
    if (_parallaxCam) _parallaxCam->Reset();
    if (_ortographicCam) _ortographicCam->Reset();
}

bool UIManager::RunStarting() const {
    // The start button stays switched off from its press until the menu is back.
    return InState(GameState::MAINMENU) && _startGameBtn && !_startGameBtn->interactable;
}

bool UIManager::GoingToBlack() const {
    // Full black comes while the run's screens are still up (paused or game over); after it
    // the game is starting or in a new run's PRERUN.
    if (!HasOverlay() || !(InState(GameState::PAUSED) || InState(GameState::GAMEOVER)))
        return false;
    const engine::Animator& a = *_pauseMenuAnimator;
    // A trigger counts from the moment it is set, before the animator has entered the state, so a
    // second press right after the first is caught too. Once the state is entered, it counts for
    // as long as its clip plays. This works because trigger and state share one name.
    for (const char* leaving : {"BlackScreenFadeIn", "GameRestart"})
        if (a.IsTriggerSet(leaving) || (a.IsInState(leaving) && a.IsPlaying())) return true;
    return false;
}

// Works through the screen's CanvasGroup; a screen without one is left as it is.
void UIManager::SetInteractable(engine::GameObject* screen, bool on) {
    if (!screen) return;
    if (auto* group = screen->GetComponent<engine::ui::CanvasGroup>()) group->interactable = on;
}

void UIManager::SetPauseMenuInteractable(bool on) {
    if (_pauseMenu) SetInteractable(&_pauseMenu->gameObject(), on);
}

// The hub's own reference wins and the game manager's is the fallback; the result can still be
// null.
PlayerHandler* UIManager::Player() const {
    if (_player) return _player;
    return GM() ? GM()->_player : nullptr;
}

// --- Start-up, title and main menu --------------------------------------------------------

void UIManager::BlackScreenSplashFadeOut() {
    // On before the fade begins, so the whole intro can be skipped;
    // MainMenuGameTitleFadeInCompleted takes the area away.
    Show(_skipIntroArea, true);
    if (_uiAnimator)
        _uiAnimator->BlackScreenSplashFadeOut();
    else
        BlackScreenFadeOutCompleted();
}

void UIManager::BlackScreenFadeOutCompleted() {
    // This is reached from a clip event as well as directly, so the state test keeps a fade that
    // ends outside start-up from playing the intro again.
    if (!InState(GameState::STARTING)) return;
    if (Audio()) Audio()->FadeInIntroMusic();
    if (_splashScreen)
        _splashScreen->SplashScreenPlay();
    else
        SplashScreenCompleted();
}

// Both cameras slide, but the start-up goes on from the end of the orthographic one, in
// OrtoCameraSlideDownCompleted.
void UIManager::SplashScreenCompleted() {
    if (_ortographicCam) _ortographicCam->SlideDown();
    if (_parallaxCam) _parallaxCam->SlideDown();
}

void UIManager::OrtoCameraSlideDownCompleted() {
    if (PlayerHandler* p = Player()) p->StartGlowing();
    if (_mainMenu) {
        _mainMenu->gameObject().SetActive(true);
        _mainMenu->GameTitleFadeIn();
        return;
    }
    // No title to fade in: its end is now.
    MainMenuGameTitleFadeInCompleted();
    // With no menu to go through, the game manager is told here that the main menu is reached.
    if (GM()) GM()->MainMenu();
}

// Passed to each part of the intro, since any of them may be the one running; a press after
// STARTING does nothing.
void UIManager::SkipIntro() {
    if (!InState(GameState::STARTING)) return;
    if (_splashScreen) _splashScreen->SkipIntro();
    if (_mainMenu) _mainMenu->SkipIntro();
    if (_ortographicCam) _ortographicCam->SkipIntro();
    if (_parallaxCam) _parallaxCam->SkipIntro();
}

// Gives back what the start of a run took away: the menu accepts presses and the start button is
// visible and usable again. Switching that button on also makes RunStarting false.
void UIManager::MainMenuGameTitleFadeInCompleted() {
    if (_mainMenu) SetInteractable(&_mainMenu->gameObject(), true);
    if (_startGameBtn) {
        _startGameBtn->gameObject().SetActive(true);
        _startGameBtn->interactable = true;
    }
    MainMenuShowAlertBadges();
    Show(_skipIntroArea, false);
}

void UIManager::MainMenuShowAlertBadges() {
    GameManager* gm = GM();
    if (!gm) return;
    // A locked item carries no news: its news waits until it can be opened.
    const bool customizations =
        gm->AnyNewsInCustomizations && Unlocked(_customizationsButtonAlertBadge);
    const bool shop = gm->AnyNewsInShop && Unlocked(_shopButtonAlertBadge);
    if (!Unlocked(_customizationsButtonAlertBadge)) Show(_customizationsButtonAlertBadge, false);
    if (!Unlocked(_shopButtonAlertBadge)) Show(_shopButtonAlertBadge, false);
    // Example: with news in both menus but the shop locked, customizations is true and shop is
    // false. The expand button and the customizations button get their marks, and the shop's stays
    // off.
    if (!customizations && !shop) return;
    Show(_expandButtonAlertBadge, true);
    Show(_customizationsButtonAlertBadge, customizations);
    Show(_shopButtonAlertBadge, shop);
}

// Only the expand button's mark goes; the marks on the items stay until their own menus are
// opened.
void UIManager::MainMenuHideExpandButtonAlertBadge() {
    Show(_expandButtonAlertBadge, false);
}

void UIManager::ExpandMenuToggle() {
    if (_expandMenu) _expandMenu->Toggle();
}

// First half of the start of a run. StartGame is called only after the title has faded, so the
// state still says MAINMENU in between, and the switched-off start button is what marks that time
// for RunStarting.
void UIManager::MainMenuGameTitleFadeOut() {
    if (!InState(GameState::MAINMENU)) return;
    if (_startGameBtn) _startGameBtn->interactable = false;  // no second run from a second press
    // The fading menu takes no more taps: a menu opened over it now would leave the run
    // starting behind it.
    if (_mainMenu) SetInteractable(&_mainMenu->gameObject(), false);
    if (_expandMenu) _expandMenu->Collapse();
    if (Audio()) Audio()->StartGameButtonAudio();
    MenuMusicOut();
    if (_mainMenu)
        _mainMenu->GameTitleFadeOut();
    else
        MainMenuGameTitleFadeOutCompleted();
}

// Second half of the start: decides what the player sees before the first cast. An endless run, or
// one without a game manager, gets just the hint. A gate run gets one panel at most: with both
// flags set the info panel wins, and as closing it clears only its own flag, the results can still
// come at a later run.
void UIManager::MainMenuGameTitleFadeOutCompleted() {
    GameManager* gm = GM();
    if (gm) gm->StartGame();
    // Hidden until MainMenuGameTitleFadeInCompleted brings it back.
    if (_startGameBtn) _startGameBtn->gameObject().SetActive(false);
    if (!gm || gm->isPlayingEndless) {
        TutorialFadeIn();
        SetGateRunButtons(false);
        return;
    }
    if (gm->isGateRunTutorialActive && _gateRunInfo) {
        _gateRunInfo->SetActive(true);  // the hint and the buttons follow when it closes
        return;
    }
    if (gm->shouldDisplayGateRunResults && _gateRunScores) {
        gm->DisplayTopTodayScores(false);  // the hint and the buttons follow when it closes
        return;
    }
    TutorialFadeIn();
    SetGateRunButtons(true);
}

// Puts the menu back on its anchor at once, without a slide; it does not switch the menu on.
void UIManager::ShowMainMenu() {
    if (!_mainMenu) return;
    if (auto* rt = _mainMenu->gameObject().GetComponent<engine::ui::RectTransform>())
        rt->SetAnchoredPosition({0, 0});
}

// --- The challenges menu -------------------------------------------------------------------

void UIManager::ShowMenuChallenges() {
    // The state test alone is not enough: while the title fades the state is still MAINMENU, and a
    // menu opened then would end up over the starting run.
    if (!InState(GameState::MAINMENU) || !_menuChallenges || RunStarting()) return;
    if (Audio()) Audio()->UIClickAudio();
    _menuChallenges->UpdateButton();
    _menuChallenges->gameObject().SetActive(true);
    _menuChallenges->SlideIn();
    // The main menu stays active while it slides and is switched off in
    // MenuChallengesSlideInCompleted. The options, customizations, shop and badges menus follow
    // the same pattern.
    if (_mainMenu) _mainMenu->MenuSlideOut();
}

void UIManager::HideMenuChallenges() {
    if (GM()) GM()->SaveGameData();
    // The main menu was switched off after the slide-in, so it has to be active again before it
    // can slide back. The menu that is closing stays active until its own slide-out ends.
    ShowScreen(_mainMenu, true);
    if (_menuChallenges) _menuChallenges->SlideOut();
    if (_mainMenu) _mainMenu->MenuSlideIn();
}

void UIManager::MenuChallengesSlideInCompleted() {
    ShowScreen(_mainMenu, false);
}
void UIManager::MenuChallengesSlideOutCompleted() {
    ShowScreen(_menuChallenges, false);
}

// The step between a run's end and its game-over overlay when a challenge is completed. The HUD
// makes room here and comes back in HideMenuChallengesOnGameOver.
void UIManager::ShowMenuChallengesOnGameOver() {
    if (!_menuChallenges) {
        // Nothing to collect the challenges in yet: the run ends on the game-over overlay.
        GameOverFadeIn();
        return;
    }
    ShowScreen(_gameMenu, false);
    _menuChallenges->gameObject().SetActive(true);
    _menuChallenges->UpdateButton();
    _menuChallenges->ShowChallengesOnGameOver();
}

// There is no slide to wait for: the menu goes off at once and the game-over overlay, held back
// until now, follows.
void UIManager::HideMenuChallengesOnGameOver() {
    if (_menuChallenges) _menuChallenges->HideChallengesOnGameOver();
    ShowScreen(_menuChallenges, false);
    ShowScreen(_gameMenu, true);
    GameOverFadeIn();
}

// One button with two meanings. While a challenge is completed, a press collects and leaves the
// menu open; a press with none completed saves and closes. So a player with one finished challenge
// presses twice. The state picks the way out: back to the main menu, or on to the game-over
// overlay.
void UIManager::CollectOrCloseChallengeMenu() {
    if (AnyChallengeCompleted()) {
        if (_menuChallenges) _menuChallenges->CollectChallenges();
        return;  // the menu stays open
    }
    // A bar still filling ends now, so the level-ups it holds reach the file.
    if (_menuChallenges) _menuChallenges->FinishCollecting();
    // HideMenuChallengesOnGameOver does not save, so the way out at game over depends on this
    // call.
    if (GM()) GM()->SaveGameData();
    if (_menuChallenges) _menuChallenges->ResetChallengePositions();
    if (InState(GameState::MAINMENU))
        HideMenuChallenges();
    else
        HideMenuChallengesOnGameOver();
}

// --- The options menu ----------------------------------------------------------------------

void UIManager::ShowMenuOptions() {
    if (!_menuOptions) return;
    _menuOptions->gameObject().SetActive(true);
    _menuOptions->OptionsSlideIn();
    if (_mainMenu) _mainMenu->MenuSlideOut();
}

void UIManager::HideMenuOptions() {
    // Written even when nothing changed: the file always holds what the menu showed.
    if (GM()) GM()->SaveGameOptions();
    ShowScreen(_mainMenu, true);
    if (_menuOptions) _menuOptions->OptionsSlideOut();
    if (_mainMenu) _mainMenu->MenuSlideIn();
}

void UIManager::MenuOptionsSlideInCompleted() {
    ShowScreen(_mainMenu, false);
}
void UIManager::MenuOptionsSlideOutCompleted() {
    ShowScreen(_menuOptions, false);
}

// --- The customizations menu -------------------------------------------------------------

void UIManager::ShowMenuCustomizations() {
    if (!_menuCustomizations) return;
    _menuCustomizations->gameObject().SetActive(true);
    _menuCustomizations->SlideIn();
    if (_mainMenu) _mainMenu->MenuSlideOut();
    // Opening the menu counts as seeing its news. The flag behind the mark is cleared as well, or
    // MainMenuShowAlertBadges would light the mark again the next time the title comes in.
    Show(_customizationsButtonAlertBadge, false);
    if (GM()) GM()->ClearCustomizationNewsAlertBadge();
}

// Unlike the challenges, options and shop menus, closing this one saves nothing here.
void UIManager::HideMenuCustomizations() {
    ShowScreen(_mainMenu, true);
    if (_menuCustomizations) _menuCustomizations->SlideOut();
    if (_mainMenu) _mainMenu->MenuSlideIn();
}

void UIManager::MenuCustomizationsSlideInCompleted() {
    ShowScreen(_mainMenu, false);
}
void UIManager::MenuCustomizationsSlideOutCompleted() {
    ShowScreen(_menuCustomizations, false);
}

// The touches of the colour and trail tiles go on with their ids unchanged; what a press means is
// decided in the customizations menu.
void UIManager::PlayerColorTouchDown(int colorId) {
    if (_menuCustomizations) _menuCustomizations->PlayerColorTouchDown(colorId);
}
void UIManager::PlayerColorTouchUp(int colorId) {
    if (_menuCustomizations) _menuCustomizations->PlayerColorTouchUp(colorId);
}
void UIManager::PlayerTrailTouchDown(int trailId) {
    if (_menuCustomizations) _menuCustomizations->PlayerTrailTouchDown(trailId);
}
void UIManager::PlayerTrailTouchUp(int trailId) {
    if (_menuCustomizations) _menuCustomizations->PlayerTrailTouchUp(trailId);
}
void UIManager::BackColorTouchDown(int colorId) {
    if (_menuCustomizations) _menuCustomizations->BackColorTouchDown(colorId);
}
void UIManager::BackColorTouchUp(int colorId) {
    if (_menuCustomizations) _menuCustomizations->BackColorTouchUp(colorId);
}

void UIManager::ShowLeaderboards() {
    if (GM()) GM()->OpenLeaderboard();
}

// --- The shop ------------------------------------------------------------------------------

void UIManager::ShowMenuShop() {
    if (!_menuShop) return;
    _menuShop->gameObject().SetActive(true);
    _menuShop->ShopSlideIn();
    if (_mainMenu) _mainMenu->MenuSlideOut();
    Show(_shopButtonAlertBadge, false);
    if (GM()) GM()->ClearShopNewsAlertBadge();
}

void UIManager::HideMenuShop() {
    if (GM()) GM()->SaveGameData();
    ShowScreen(_mainMenu, true);
    if (_menuShop) _menuShop->ShopSlideOut();
    if (_mainMenu) _mainMenu->MenuSlideIn();
}

void UIManager::MenuShopSlideInCompleted() {
    ShowScreen(_mainMenu, false);
}
void UIManager::MenuShopSlideOutCompleted() {
    ShowScreen(_menuShop, false);
}

// --- The badges menu -----------------------------------------------------------------------

void UIManager::ShowMenuBadges() {
    if (!_menuBadges) return;
    _menuBadges->gameObject().SetActive(true);
    _menuBadges->BadgesSlideIn();
    if (_mainMenu) _mainMenu->MenuSlideOut();
}

void UIManager::HideMenuBadges() {
    ShowScreen(_mainMenu, true);
    if (_menuBadges) _menuBadges->BadgesSlideOut();
    if (_mainMenu) _mainMenu->MenuSlideIn();
}

void UIManager::MenuBadgesSlideInCompleted() {
    ShowScreen(_mainMenu, false);
}
void UIManager::MenuBadgesSlideOutCompleted() {
    ShowScreen(_menuBadges, false);
}

// --- Forwarders ----------------------------------------------------------------------------

void UIManager::MenuChallengesUpdateProgressBar() {
    if (_menuChallenges) _menuChallenges->SetLevelProgressToCurrentValue();
    // The hub keeps the value and the number of updates beside the bar itself. Without a challenge
    // manager the last value stays, but the update still counts.
    if (auto* cm = ChallengeManager::Instance()) levelProgressBarValue = cm->currentLevelProgress;
    ++progressBarUpdates;
}

void UIManager::UpdateAllBadges() {
    if (_menuBadges) _menuBadges->UpdateAllBadges();
}

void UIManager::UpdateBadge(BadgeType type) {
    const auto i = static_cast<size_t>(type);
    // A type outside the array is not counted, but it still goes on to the badges menu.
    if (i < badgeTileUpdates.size()) ++badgeTileUpdates[i];
    if (_menuBadges) _menuBadges->UpdateBadge(type);
}

void UIManager::ShowNewBadgeLabel(BadgeType type) {
    // The oldest label makes room for the new one, so the list does not grow past the limit. With
    // a limit of 3, the labels A, B, C and then D leave B, C, D.
    if (newBadgeLabels.size() >= kBannerRecord) newBadgeLabels.erase(newBadgeLabels.begin());
    newBadgeLabels.push_back(type);
    if (_menuBadges) _menuBadges->ShowNewBadge(type);
}

// --- Run, pause and game over --------------------------------------------------------------

void UIManager::TutorialFadeIn() {
    if (_tutorial) _tutorial->FadeIn();
}

// The change from waiting to running: the hint and the gate-run buttons go, and the HUD comes with
// its score at 0. The HUD's object is switched on and filled before the trigger that fades it in.
void UIManager::TutorialFadeOut() {
    if (_tutorial) _tutorial->FadeOut();
    SetGateRunButtons(false);
    if (_gameMenu) {
        _gameMenu->gameObject().SetActive(true);
        _gameMenu->DisplayTurtleCounter();
        _gameMenu->SetScore(0);
    }
    SetTrigger("GameMenuFadeIn");
    GameplayMusicIn();
}

void UIManager::GameMenuFadeIn() {
    if (_gameMenu) _gameMenu->FadeIn();
}

void UIManager::GameMenuFadeOut() {
    // A fade asked for outside RUNNING is dropped; BlackScreenRestart and BlackScreenFadeOut
    // switch the HUD off themselves.
    if (InState(GameState::RUNNING) && _gameMenu) _gameMenu->FadeOut();
}

void UIManager::GameMenuIncrementScore() {
    if (_gameMenu) _gameMenu->IncrementScore();
}

void UIManager::GameMenuIncrementTurtles() {
    if (_gameMenu) _gameMenu->IncrementTurtles();
}

void UIManager::GameMenuResetTurtleCounter() {
    if (_gameMenu) _gameMenu->ResetTurtlesCounter();
}

void UIManager::ComboIncrement(int combo) {
    if (_comboText) _comboText->SetTextAndPlay(combo);
}

void UIManager::ShowNoMovesText() {
    if (_nomovesText) _nomovesText->PlayAnimation();
}

void UIManager::ShowExtraLifeUsedText() {
    if (_extraLifeUsedText) _extraLifeUsedText->PlayAnimation();
}

// The side has to match in the call that hides the mark again. A restart and the return to the
// menu clear both sides, so a mark does not reach the next run.
void UIManager::ShowExclamationMark(bool isLeft) {
    Show(isLeft ? _leftExclamation : _rightExclamation, true);
}
void UIManager::HideExclamationMark(bool isLeft) {
    Show(isLeft ? _leftExclamation : _rightExclamation, false);
}

void UIManager::CameraShake() {
    if (_ortographicCam) _ortographicCam->HardShake();
    if (_parallaxCam) _parallaxCam->Shake();
}

// The parallax camera takes no part in the long shake, unlike in CameraShake.
void UIManager::LongCameraShake() {
    if (_ortographicCam) _ortographicCam->LongShake();
}

void UIManager::PauseMenuFadeIn() {
    if (!InState(GameState::RUNNING) || GoingToBlack()) return;
    if (_pauseMenu) {
        _pauseMenu->UpdateChallenges();
        _pauseMenu->gameObject().SetActive(true);
        // The last fade-out switched the group off, so each opening has to switch it on again.
        SetPauseMenuInteractable(true);
    }
    SetTrigger("PauseGame");
    // The opposite trigger is cleared with each change: a ContinueGame left over from earlier
    // could close the overlay as soon as it opened.
    ResetTrigger("ContinueGame");
    ResetTrigger("GameMenuFadeIn");
    if (Audio()) Audio()->SetBackMusicVolume(kPausedMusicVolume);
    if (!HasOverlay()) PauseMenuFadeInCompleted();
}

void UIManager::PauseMenuFadeOut() {
    // Only an open overlay closes: after a yes it is on its way to the menu, and a continue
    // would take the black screen's fade over.
    if (GoingToBlack()) return;
    // A fading overlay takes no more presses: its question could not be answered any more.
    SetPauseMenuInteractable(false);
    HideConfirmationDialog();
    SetTrigger("ContinueGame");
    ResetTrigger("PauseGame");
    if (!HasOverlay()) PauseMenuFadeOutCompleted();
}

// The pause menu listens for an answer from the end of its fade-in. It stops at the end of the
// fade-out, or in BlackScreenFadeIn when the player leaves for the menu.
void UIManager::PauseMenuFadeInCompleted() {
    if (_pauseMenu) _pauseMenu->SubscribeToConfirmEvent();
}

// The game goes on only here, once the overlay is gone, and not at the press that started the
// fade. The music volume lowered in PauseMenuFadeIn comes back at the same moment.
void UIManager::PauseMenuFadeOutCompleted() {
    if (_pauseMenu) {
        _pauseMenu->UnsubscribeToConfirmEvent();
        _pauseMenu->gameObject().SetActive(false);
    }
    if (GM()) GM()->ContinueGame();
    if (Audio()) Audio()->SetBackMusicVolume(AudioManager::kGameplayMusicVolume);
}

void UIManager::ShowReviveMenu() {
    if (!_reviveMenu) {
        ReviveExpired();  // no offer can be shown: it is over at once
        return;
    }
    _reviveMenu->gameObject().SetActive(true);
    // Without the reset, a second offer would go on from where the last one stopped.
    _reviveMenu->ResetProgress();
}

void UIManager::ReviveUsed() {
    ShowScreen(_reviveMenu, false);
}

// Restarts the countdown that PlayVideoAd stopped. BackMessage calls it too, since the message
// being closed may be the one about a failed video.
void UIManager::ReviveResumeUpdating() {
    if (_reviveMenu) _reviveMenu->isUpdating = true;
}

void UIManager::ReviveExpired() {
    ShowScreen(_reviveMenu, false);
    // A completed challenge is collected first: the challenges menu opens, and closing it leads to
    // GameOverFadeIn. With none completed the overlay comes directly.
    if (AnyChallengeCompleted())
        ShowMenuChallengesOnGameOver();
    else
        GameOverFadeIn();
}

void UIManager::PlayVideoAd() {
    // The availability test lies inside the try as well, so a failure there ends like a failed
    // show: the offer stays open and the player gets a message.
    try {
        if (!_adsHandler || !_adsHandler->IsRewardedVideoAvailable()) {
            ShowNotificationDialog(kVideoNotAvailable);  // the countdown goes on
            return;
        }
        // Stopped before the show, so the offer cannot expire behind the video. The source is also
        // set first, for whatever ShowRewardedVideo sets off at once.
        if (_reviveMenu) _reviveMenu->isUpdating = false;
        _adsHandler->videoSource = RewardedAdsHandler::VideoSources::ENDGAME;
        _adsHandler->ShowRewardedVideo(kRevivePlacement);
    } catch (const std::exception& e) {
        engine::Log::Write(std::string("[UIManager] Rewarded video failed: ") + e.what());
        ReviveResumeUpdating();  // no video is coming: the offer counts down again
        ShowNotificationDialog(kVideoProblem);
    }
}

// A revive without a wait for full black: the player is brought back right after the trigger is
// set. It does not count as a used extra life, unlike BlackScreenRevive.
void UIManager::AdReviveFadeIn() {
    SetTrigger("GameAdRevive");
    Show(_endMenu, false);
    ReviveUsed();
    if (GM()) GM()->RevivePlayer();
    LockCamerasToPlayer();
}

// Reached at full black through UIAnimator::GameRevive, or directly from BlackScreenReviveFadeIn
// when there is no overlay. The cameras lock on after RevivePlayer, so they take the player as the
// revive leaves it.
void UIManager::BlackScreenRevive() {
    Show(_endMenu, false);
    if (GM()) {
        GM()->RevivePlayer();
        GM()->ExtraLifeUsed();
    }
    ShowExtraLifeUsedText();
    LockCamerasToPlayer();
    // Cleared so that a leftover trigger cannot start the revive's fade a second time.
    ResetTrigger("GameRevive");
}

void UIManager::BlackScreenReviveFadeIn() {
    if (HasOverlay())
        SetTrigger("GameRevive");
    else
        BlackScreenRevive();
}

void UIManager::GameOverFadeIn() {
    // Both ways out of ReviveExpired arrive here, with or without the challenges menu in between,
    // so the one-run progress is reset on either.
    if (auto* cm = ChallengeManager::Instance()) cm->ResetOneRunProgress();
    Show(_endMenu, true);
    // A restart or a return to the menu switched this group off, so it has to come on again for
    // the next game over.
    SetInteractable(_endMenu, true);
    SetTrigger("GameOver");
    ResetTrigger("GameAdRevive");
    GameplayMusicOut();
}

void UIManager::BlackScreenRestartFadeIn() {
    if (GoingToBlack()) return;  // one fade to black at a time
    // GoingToBlack guards only the methods that ask it; switching the group off also stops the
    // other buttons of the screen during the fade.
    SetInteractable(_endMenu, false);
    if (HasOverlay())
        SetTrigger("GameRestart");
    else
        BlackScreenRestart();
}

// The swap to the new run, made at full black where it is not seen: UIAnimator::GameRestart calls
// it, or BlackScreenRestartFadeIn when there is no overlay.
void UIManager::BlackScreenRestart() {
    Show(_endMenu, false);
    // The HUD comes back with the first cast of the new run, its score at 0.
    ShowScreen(_gameMenu, false);
    Show(_leftExclamation, false);
    Show(_rightExclamation, false);
    ResetCameras();
    // The new run waits with its hint like a first one. TutorialFadeOut then shows the HUD and
    // starts the gameplay tune that GameOverFadeIn faded out.
    TutorialFadeIn();
    // As at the start from the menu, an endless run or a missing game manager means no gate-run
    // buttons.
    SetGateRunButtons(GM() && !GM()->isPlayingEndless);
    if (GM()) GM()->RestartGame();
    // GoingToBlack counts a set trigger, so one left over would block the pause menu's continue
    // and the back button the next time the run is paused or over.
    ResetTrigger("GameRestart");
}

// First half of the way back to the menu, from the pause or from game over. BlackScreenFadeOut is
// the second half and clears the run's screens at full black.
void UIManager::BlackScreenFadeIn() {
    if (GoingToBlack()) return;  // one fade to black at a time
    // The screens it leaves take no more taps: a continue, a second question or a play
    // again would undo the way back.
    SetPauseMenuInteractable(false);
    SetInteractable(_endMenu, false);
    HideConfirmationDialog();
    SetTrigger("BlackScreenFadeIn");
    ResetTrigger("GameOver");
    // On this way out PauseMenuFadeOutCompleted is not reached, so an open pause menu has to stop
    // listening here.
    if (_pauseMenu && _pauseMenu->IsActiveAndEnabled()) _pauseMenu->UnsubscribeToConfirmEvent();
    GameplayMusicOut();
    // Without the overlay's fade, full black is now; it must come before the title's end.
    if (!HasOverlay()) BlackScreenFadeOut();
    // The title starts its fade now rather than at full black, so the menu is already coming in
    // when the black clears.
    if (_mainMenu) {
        _mainMenu->gameObject().SetActive(true);
        _mainMenu->GameTitleFadeIn();
    } else if (GM()) {
        GM()->MainMenu();
    }
}

// Closes the run's screens without asking which one the player left from, since the way back can
// begin at the pause as well as at game over.
void UIManager::BlackScreenFadeOut() {
    ShowScreen(_pauseMenu, false);
    ShowScreen(_gameMenu, false);
    Show(_endMenu, false);
    ShowScreen(_reviveMenu, false);
    Show(_leftExclamation, false);
    Show(_rightExclamation, false);
    if (GM()) GM()->BackToMainMenu();
    ResetCameras();
    ResetTrigger("BlackScreenFadeIn");
    MenuMusicIn();
}

void UIManager::PlaySkipChallengeVideoAd() {
    // Tested before the video is started, so nobody watches one while a finished challenge still
    // waits to be collected.
    if (AnyChallengeCompleted()) {
        ShowNotificationDialog(kCollectFirst);
        return;
    }
    try {
        // No readiness test: a service without a video answers with a failed show.
        if (!_adsHandler) throw AdSdkError(RewardedAdsHandler::kNoService);
        // One handler serves both kinds of video; the source tells this one from the revive's
        // ENDGAME.
        _adsHandler->videoSource = RewardedAdsHandler::VideoSources::SHOP;
        _adsHandler->ShowRewardedVideo(kSkipChallengePlacement);
    } catch (const std::exception& e) {
        engine::Log::Write(std::string("[UIManager] Rewarded video failed: ") + e.what());
        ShowNotificationDialog(kVideoProblem);
    }
}

void UIManager::MenuShopShowFreeSkipItem() {
    freeSkipItemShown = true;
    if (_menuShop) _menuShop->ShowFreeChallengeSkipItem();
}

void UIManager::MenuShopShowFreeSkipScreen() {
    // Counted before the test for a shop, so a request is on record even when there is no screen
    // to take it.
    ++freeSkipScreenRequests;
    if (!_menuShop) return;
    // The reward is never lost: a shop closed meanwhile opens again to take the choice.
    if (!_menuShop->IsActiveAndEnabled() && InState(GameState::MAINMENU)) ShowMenuShop();
    // Reopening goes through ShowMenuShop, so the main menu slides away as usual. Outside MAINMENU
    // the shop is not opened, but its skip screen is still asked for.
    _menuShop->ShowSkipChallengesScreen();
}

// --- Gate run panels -----------------------------------------------------------------------

void UIManager::ShowGateRunInfo() {
    // The hint and the buttons make room for the panel; HideGateRunInfo brings them back if the
    // run is still waiting.
    if (_tutorial) _tutorial->FadeOut();
    SetGateRunButtons(false);
    Show(_gateRunInfo, true);
}

void UIManager::HideGateRunInfo() {
    Show(_gateRunInfo, false);
    // Only a run still waiting for its first cast gets its hint and buttons back. Past this test
    // GM() cannot be null, because InState is false without a game manager.
    if (!InState(GameState::PRERUN)) return;
    TutorialFadeIn();
    SetGateRunButtons(true);
    // Cleared so that MainMenuGameTitleFadeOutCompleted no longer opens the panel by itself.
    GM()->isGateRunTutorialActive = false;
    GM()->SaveGameData();
}

void UIManager::ShowGateRunScoresLoadingScreen(bool btnClick) {
    // When the results open by themselves at the start of a run, the hint has not been faded in
    // yet; only after a press on the button is there one to fade out.
    if (btnClick && _tutorial) _tutorial->FadeOut();
    SetGateRunButtons(false);
    if (!_gateRunScores) return;
    // Set before the object is shown, so the rows of an earlier visit do not appear first.
    _gateRunScores->DisplayLoadingScreen();
    _gateRunScores->gameObject().SetActive(true);
}

void UIManager::ShowGateRunScores(const std::vector<LeaderboardScore>& scores,
                                  const std::optional<LeaderboardScore>& playerScore,
                                  const std::vector<std::string>& userNames) {
    if (!_gateRunScores) return;
    // An empty list is an answer too and must replace the loading screen.
    if (scores.empty()) {
        _gateRunScores->DisplayEmptyScores();
        return;
    }
    _gateRunScores->UpdateScores(scores, userNames, playerScore ? playerScore->userId : "");
    if (!playerScore) return;
    // The user's own row below the five when the user is not among them.
    std::vector<const LeaderboardScore*> byRank;
    // Pointers are sorted instead of the scores, which leaves the caller's list in its order and
    // copies no strings. They stay valid because the list outlives this call.
    byRank.reserve(scores.size());
    for (const LeaderboardScore& s : scores) byRank.push_back(&s);
    std::stable_sort(
        byRank.begin(), byRank.end(),
        [](const LeaderboardScore* a, const LeaderboardScore* b) { return a->rank < b->rank; });
    if (byRank.size() > static_cast<size_t>(GateRunScoreHandler::kRows))
        byRank.resize(static_cast<size_t>(GateRunScoreHandler::kRows));
    // Example with five rows: ranks 3, 1, 2, 5, 4, 6 are sorted and the 6 is cut off. A user at
    // rank 4 is found and gets no extra row; the one at rank 6 is not, so their rank and value are
    // added below.
    for (const LeaderboardScore* s : byRank)
        if (s->userId == playerScore->userId) return;
    _gateRunScores->UpdatePlayerScore(playerScore->rank, playerScore->formattedValue);
}

void UIManager::HideGateRunScores() {
    if (_gateRunScores) _gateRunScores->gameObject().SetActive(false);
    // Cleared before the state test, so the results do not open by themselves at the next start
    // even when the panel is closed outside PRERUN.
    if (GM()) GM()->shouldDisplayGateRunResults = false;
    if (!InState(GameState::PRERUN)) return;
    TutorialFadeIn();
    SetGateRunButtons(true);
}

void UIManager::GateRunResultsClicked() {
    // True stands for a press on the button; the start of a run passes false.
    if (GM()) GM()->DisplayTopTodayScores(true);
}

// --- The back button -----------------------------------------------------------------------

int UIManager::AddBackHandler(int layer, std::function<bool()> close) {
    // The caller needs the id to take the handler out again with RemoveBackHandler.
    const int id = nextBackId_++;
    // Topmost layer first; on one layer the latest registration first.
    auto at = std::find_if(backHandlers_.begin(), backHandlers_.end(),
                           [layer](const BackHandler& h) { return h.layer <= layer; });
    // Inserting before the first handler of the same or a lower layer keeps the list sorted, which
    // Back relies on. With layers 30, 20, 10 in the list, a new 20 goes between the 30 and the old
    // 20.
    backHandlers_.insert(at, {id, layer, std::move(close)});
    return id;
}

void UIManager::RemoveBackHandler(int id) {
    // An unknown id removes nothing, so a second removal has no effect.
    std::erase_if(backHandlers_, [id](const BackHandler& h) { return h.id == id; });
}

void UIManager::Update() {
    // The result is not used: a press that no screen takes is simply dropped.
    if (scene().input().GetBackDown()) Back();
}

void UIManager::Start() {
    // Room for the full record is taken once, so a new label during play does not make the list
    // grow.
    newBadgeLabels.reserve(kBannerRecord);
    // The screens built apart from the hub answer the back button through it, each on its
    // layer: a video over everything, the gate-run panels and the leaderboard screen over the
    // menus, the customizations menu with the other menus.
    if (HouseVideoScreen* video = _houseVideo)
        AddBackHandler(kBackLayerVideo, [video] { return video->HandleBack(); });
    // One press closes one panel, the scores before the info. The leaderboard's handler is
    // registered later on the same layer and is therefore asked before this one.
    AddBackHandler(kBackLayerPanel, [this] {
        if (_gateRunScores && _gateRunScores->gameObject().ActiveInHierarchy()) {
            HideGateRunScores();
            return true;
        }
        if (_gateRunInfo && _gateRunInfo->ActiveInHierarchy()) {
            HideGateRunInfo();
            return true;
        }
        return false;
    });
    // The pointer is read once, here: a screen given to the hub after Start would have no back
    // handler.
    if (LeaderboardScreen* board = _leaderboardScreen)
        AddBackHandler(kBackLayerPanel, [board] { return board->HandleBack(); });
    if (MenuCustomizations* menu = _menuCustomizations)
        AddBackHandler(kBackLayerMenu, [menu] { return menu->HandleBack(); });
}

bool UIManager::Back() {
    // A fade to black is leaving for the menu or a new run: nothing may take it over.
    if (GoingToBlack()) return false;
    // The hub's own screens, topmost first, each with its layer.
    constexpr int kOwnLayers[] = {kBackLayerMessage, kBackLayerQuestion, kBackLayerMenu,
                                  kBackLayerPause, kBackLayerRun};
    // The index is the place in kOwnLayers, so a new screen needs an entry in both. The layers
    // there must fall from first to last, or the merge below would ask in the wrong order.
    auto own = [this](size_t i) {
        switch (i) {
            case 0:
                return BackMessage();
            case 1:
                return BackQuestion();
            case 2:
                return BackChallengesMenu();
            case 3:
                return BackPause();
            default:
                return BackRun();
        }
    };
    // A handler may register or remove others while it closes its screen: ask a copy. The
    // hub's own screens come after the registered ones of their layer.
    const std::vector<BackHandler> registered = backHandlers_;
    size_t next = 0;
    // Merges two lists that both run from the top down. If, say, the panels lie between the
    // question and the menus, an open panel is asked after the message and the question but before
    // the challenges menu. The first true ends the walk, so one press closes one screen.
    for (const BackHandler& h : registered) {
        for (; next < std::size(kOwnLayers) && kOwnLayers[next] > h.layer; ++next)
            if (own(next)) return true;
        if (h.close && h.close()) return true;
    }
    // What is left are the hub's screens on or below the lowest registered layer, or all of them
    // when no handler is registered.
    for (; next < std::size(kOwnLayers); ++next)
        if (own(next)) return true;
    return false;
}

bool UIManager::BackMessage() {
    if (!_notificationDialog || !_notificationDialog->ActiveInHierarchy()) return false;
    // What its OK button does.
    HideNotificationDialog();
    ReviveResumeUpdating();
    return true;
}

bool UIManager::BackQuestion() {
    if (!_confirmDialog || !_confirmDialog->gameObject().ActiveInHierarchy()) return false;
    // Answered through the dialog rather than just hidden, so whoever asked gets a no.
    _confirmDialog->OnResult(ConfirmationDialog::kNo);
    return true;
}

bool UIManager::BackChallengesMenu() {
    if (!_menuChallenges || !_menuChallenges->gameObject().ActiveInHierarchy()) return false;
    // In any other state the press is not taken here and goes on to the screens below.
    if (!InState(GameState::MAINMENU) && !InState(GameState::GAMEOVER)) return false;
    // What its button does: collect what is completed, else close.
    CollectOrCloseChallengeMenu();
    return true;
}

bool UIManager::BackPause() {
    if (!InState(GameState::PAUSED) || !_pauseMenu) return false;
    // A group switched off means the menu is already fading out or leaving for the main menu, so
    // the press is not taken again. A menu without a group counts as ready.
    auto* group = _pauseMenu->gameObject().GetComponent<engine::ui::CanvasGroup>();
    if (!_pauseMenu->gameObject().ActiveInHierarchy() || (group && !group->interactable))
        return false;
    PauseMenuFadeOut();
    return true;
}

bool UIManager::BackRun() {
    // As the pause button: only while the HUD with its button is there.
    if (!InState(GameState::RUNNING) || !_gameMenu || !_gameMenu->gameObject().ActiveInHierarchy())
        return false;
    // The fade comes before the pause because PauseMenuFadeIn does nothing outside RUNNING.
    PauseMenuFadeIn();
    if (GM()) GM()->PauseGame();
    return true;
}

// --- Dialogs and banners -------------------------------------------------------------------

void UIManager::ShowConfirmationDialog(std::string_view text) {
    if (!_confirmDialog) return;
    if (!_confirmDialog->HasAnswerer()) {
        engine::Log::Write("[UIManager] A question with nobody to answer it is not shown: " +
                           std::string(text));
        return;
    }
    _confirmDialog->SetConfirmationText(std::string(text));
    _confirmDialog->gameObject().SetActive(true);
}

// Closes the question without giving an answer, unlike BackQuestion.
void UIManager::HideConfirmationDialog() {
    ShowScreen(_confirmDialog, false);
}

void UIManager::OpenLeaderboardScreen() {
    if (_leaderboardScreen) _leaderboardScreen->Open();
}

void UIManager::HideLeaderboards() {
    if (_leaderboardScreen) _leaderboardScreen->gameObject().SetActive(false);
}

void UIManager::ShareScore() {
    // Taking the picture is a routine: this call returns and the work goes on as a routine of the
    // hub.
    if (GM()) StartRoutine(GM()->TakeGameOverScreenshotAndShare());
}

void UIManager::ShareBadges() {
    if (GM()) StartRoutine(GM()->TakeScreenshotAndShare());
}

void UIManager::ShowNotificationDialog(std::string_view text) {
    if (!_notificationDialog) {
        // A run frozen behind a dialog that is not there could never go on.
        engine::Log::Write("[UIManager] " + std::string(text));
        return;
    }
    // Set before the dialog is shown, so it does not open with the last message.
    if (_notificationText) _notificationText->text = text;
    _notificationDialog->SetActive(true);
    // Paired with NotificationDismiss in HideNotificationDialog, and called only when a dialog has
    // really opened.
    if (GM()) GM()->Notification();
}

void UIManager::HideNotificationDialog() {
    Show(_notificationDialog, false);
    if (GM()) GM()->NotificationDismiss();
}

void UIManager::ShowTopNotification(NotificationType type, std::string_view description) {
    // Recorded apart from the banner, so the entry is kept even in a scene without one.
    topNotifications.push_back(type, description);  // the oldest goes when full
    if (_topNotification) _topNotification->ShowNotification(type, description);
}

// --- What is on screen ----------------------------------------------------------------------

std::string_view UIManager::TopScreenName() const {
    // Active in the hierarchy, not just by itself: a screen under a hidden parent does not count
    // as open.
    auto open = [](const engine::GameObject* o) { return o && o->ActiveInHierarchy(); };
    auto openScreen = [&](const engine::Component* c) { return c && open(&c->gameObject()); };
    // From the top of the canvas down.
    if (open(_notificationDialog)) return "Message";
    // The first match wins, so the order of the tests is the rule: a question over the pause menu
    // gives Confirmation, not Pause.
    if (openScreen(_confirmDialog)) return "Confirmation";
    if (openScreen(_leaderboardScreen)) return "Leaderboards";
    if (openScreen(_menuChallenges)) return "Challenges";
    if (openScreen(_menuOptions)) return "Options";
    if (openScreen(_menuBadges)) return "Badges";
    if (openScreen(_menuCustomizations)) return "Customizations";
    if (openScreen(_menuShop)) return "Shop";
    if (openScreen(_pauseMenu)) return "Pause";
    if (openScreen(_reviveMenu)) return "Revive";
    if (open(_endMenu)) return "GameOver";
    if (openScreen(_gameMenu)) return "Hud";
    // TutorialUI::FadeOut only plays a clip and leaves the object active, so the state has to tell
    // whether the hint is still in use.
    if (openScreen(_tutorial) && InState(GameState::PRERUN)) return "Tutorial";
    // The main menu is still active while another menu slides in over it, so it is asked after
    // them.
    if (openScreen(_mainMenu)) return "MainMenu";
    if (openScreen(_splashScreen)) return "Splash";
    return "None";
}
