/*
 * Builds the objects of a run's screens in code and wires them to the components that drive them.
 * Build calls one helper per group of screens; each hangs its objects under the shared overlay and
 * leaves pointers in UIManager, which is how the screens are reached later. Button presses travel
 * the other way, mostly through Hub to a UIManager method. The HUD, the warnings, the revive, end
 * and pause screens and the flash start inactive, while the pop-up texts stay active but
 * transparent.
 */
#include "ui/RunScreens.h"

#include "core/GameManager.h"
#include "core/Managers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "ui/ClipOnEnable.h"
#include "ui/ComboText.h"
#include "ui/GameMenu.h"
#include "ui/GameOverMenu.h"
#include "ui/PauseMenu.h"
#include "ui/ReviveMenu.h"
#include "ui/ScoreIncrement.h"
#include "ui/SimpleTextAnimator.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UIPictures.h"

using engine::Color;
using engine::FontStyle;
using engine::GameObject;
using engine::Vec2;
using engine::ui::TextAnchor;

namespace {

// Anchors are fractions of the parent, x from the left and y from the bottom. An offset from a top
// anchor therefore needs a negative y to move down into the screen.
constexpr Vec2 kTop{0.5f, 1.f};
constexpr Vec2 kTopLeft{0.f, 1.f};
constexpr Vec2 kTopRight{1.f, 1.f};
constexpr Vec2 kMiddle{0.5f, 0.5f};
// Shared by the shades of the revive, end and pause screens, so all three darken the run alike.
constexpr Color kDim = Color::Hex(0x020814, 0.62f);

// A full-screen shade that lets the run show through (does not catch the pointer).
void Dim(engine::Scene& scene, GameObject& parent) {
    UIKit::AddImage(UIKit::Fill(scene, parent, "Dim"), "", kDim);
}

// A screen that pops in when shown.
void PopIn(GameObject& o) {
    auto& pop = o.AddComponent<ClipOnEnable>();
    // The clip is named twice, once for the player that holds it and once for the component that
    // plays it; change both together.
    pop.player = &UIKit::Clips(o, {"PanelPopIn"});
    pop.clip = "PanelPopIn";
}

// Builds a text that is active from the start but has alpha 0, so it stays unseen until its clip
// plays. The clip name goes both to the player and to the animator, whose PlayAnimation looks it
// up by that name. The caller keeps the returned reference, since nothing here stores it in
// UIManager.
SimpleTextAnimator& PopText(engine::Scene& scene, GameObject& overlay, const char* name,
                            const char* clip, const char* text, Vec2 at, float size, Color color) {
    GameObject& o = UIKit::Rect(scene, overlay, name, {kMiddle, at, {960, 160}});
    UIKit::AddText(o, text, size, FontStyle::Bold, color, TextAnchor::MiddleCenter, true).color =
        color.WithAlpha(0);
    auto& anim = o.AddComponent<SimpleTextAnimator>();
    anim._anim = &UIKit::Clips(o, {clip});
    anim._clip = clip;
    return anim;
}

// Builds the score, the turtle count and the pause button. The same score text is given to two
// components: ScoreIncrement writes the number when the pop's event arrives, and GameMenu holds it
// as well, so replacing the text object means rewiring both.
void BuildHud(engine::Scene& scene, GameObject& overlay, UIManager& ui) {
    GameObject& hud = UIKit::Fill(scene, overlay, "GameMenu");
    hud.AddComponent<engine::ui::CanvasGroup>();
    // A soft shade behind the score keeps it readable over the light water near the top.
    GameObject& shade = UIKit::Rect(scene, hud, "ScoreShade", {kTop, {0, -170}, {620, 300}});
    UIKit::AddImage(shade, UIPictures::kTitleGlow, Color::Hex(0x02101f, 0.45f));
    GameObject& score = UIKit::Rect(scene, hud, "Score", {kTop, {0, -170}, {600, 200}});
    auto& scoreText = UIKit::AddText(score, "0", 150, FontStyle::Bold, UIKit::kWhite);
    auto& inc = score.AddComponent<ScoreIncrement>();
    inc._scoreText = &scoreText;

    GameObject& turtles = UIKit::Rect(scene, hud, "Turtles", {kTopLeft, {170, -110}, {260, 110}});
    // The icon and the count are both anchored to the left middle of the row, so their x offsets,
    // 55 and 175, are measured from the row's left edge and not from its centre.
    GameObject& icon = UIKit::Rect(scene, turtles, "TurtleIcon", {{0, 0.5f}, {55, 0}, {96, 96}});
    UIKit::AddImage(icon, UIPictures::kIconTurtle, Color::Hex(0x8ff0b4));
    GameObject& count = UIKit::Rect(scene, turtles, "Count", {{0, 0.5f}, {175, 0}, {150, 100}});
    auto& countText =
        UIKit::AddText(count, "0", 72, FontStyle::Bold, UIKit::kWhite, TextAnchor::MiddleLeft);

    // Pause first opens the overlay, then freezes the run (both act only while running).
    UIKit::MakeButton(
        scene, hud, "PauseButton", {kTopRight, {-110, -110}, {150, 150}},
        {UIPictures::kButtonRound, "", 0, UIKit::kWhite, UIPictures::kIconPause, UIKit::kWhite, 80},
        {Hub(&UIManager::PauseMenuFadeIn), [] {
             // GameManager is looked up at the press and not captured here, so the button does not
             // depend on it existing while the screens are built.
             if (GameManager* gm = GameManager::Instance()) gm->PauseGame();
         }});

    auto& gm = hud.AddComponent<GameMenu>();
    gm._anim = &UIKit::Clips(hud, {"GameMenuFadeIn", "GameMenuFadeOut"});
    // This player sits on the score object, apart from the HUD's own player for the fades, and
    // next to the ScoreIncrement component that takes the pop's event.
    gm._scoreAnimation = &UIKit::Clips(score, {"ScoreIncrement"});
    gm._scoreText = &scoreText;
    gm._turtlesCount = &countText;
    hud.SetActive(false);
    ui._gameMenu = &gm;
}

// Builds one mark for each side from the same code. The left one is anchored at x 0 and moved by
// 75, the right one at x 1 and moved by -75, so both stand equally far inside their edge; anchor
// and sign must change together.
void BuildWarnings(engine::Scene& scene, GameObject& overlay, UIManager& ui) {
    for (bool left : {true, false}) {
        GameObject& mark =
            UIKit::Rect(scene, overlay, left ? "ExclamationLeft" : "ExclamationRight",
                        {{left ? 0.f : 1.f, 0.5f}, {left ? 75.f : -75.f, 0}, {120, 120}});
        UIKit::AddImage(mark, UIPictures::kIconWarning, UIKit::kAmber);
        mark.SetActive(false);
        (left ? ui._leftExclamation : ui._rightExclamation) = &mark;
    }
}

// The combo text has a component of its own and starts empty, while the other two show a fixed
// sentence and can share PopText.
void BuildTexts(engine::Scene& scene, GameObject& overlay, UIManager& ui) {
    GameObject& combo = UIKit::Rect(scene, overlay, "ComboText", {kMiddle, {0, 430}, {1000, 130}});
    auto& comboText = UIKit::AddText(combo, "", 84, FontStyle::Bold, UIKit::kAmber);
    comboText.color = UIKit::kAmber.WithAlpha(0);
    auto& ct = combo.AddComponent<ComboText>();
    ct.comboText = &comboText;
    ct._anim = &UIKit::Clips(combo, {"ComboText"});
    ui._comboText = &ct;
    ui._nomovesText =
        &PopText(scene, overlay, "NoMovesText", "NoMovesText",
                 "No moves left: pass the next gate first", {0, 250}, 52, UIKit::kWhite);
    ui._extraLifeUsedText =
        &PopText(scene, overlay, "ExtraLifeUsedText", "ExtraLifeUsedText",
                 "Extra life! Touch to dash on", {0, 260}, 62, Color::Hex(0x8ff0b4));
}

void BuildRevive(engine::Scene& scene, GameObject& overlay, UIManager& ui) {
    GameObject& o = UIKit::Fill(scene, overlay, "ReviveMenu");
    o.AddComponent<engine::ui::CanvasGroup>();
    // ReviveMenu counts a tap only when the pointer is over no control, so this shade has to leave
    // the pointer alone, unlike the one of the pause screen.
    Dim(scene, o);
    GameObject& panel = UIKit::Rect(scene, o, "Panel", {kMiddle, {0, 40}, {900, 620}});
    UIKit::AddImage(panel, UIPictures::kPanelWide);
    UIKit::AddText(UIKit::Rect(scene, panel, "Title", {kMiddle, {0, 225}, {840, 90}}),
                   "C O N T I N U E ?", 64, FontStyle::Bold, UIKit::kWhite);
    UIKit::AddText(UIKit::Rect(scene, panel, "Message", {kMiddle, {0, 110}, {800, 120}}),
                   "Watch a short video to climb on from here.", 42, FontStyle::Regular,
                   UIKit::kCaption, TextAnchor::MiddleCenter, true);
    GameObject& bar = UIKit::Rect(scene, panel, "Countdown", {kMiddle, {0, 0}, {720, 44}});
    UIKit::AddImage(bar, UIPictures::kBarBack);
    GameObject& fill = UIKit::Fill(scene, bar, "Fill");
    UIKit::AddImage(fill, UIPictures::kBarFill);
    auto& slider = bar.AddComponent<engine::ui::Slider>();
    // The slider drives the fill through its layout, and ReviveMenu is given only the slider, so
    // the bar changes through SetValue alone.
    slider.fillRect = &UIKit::Layout(fill);
    slider.interactable = false;  // it only shows the time left
    // The range must be set to suit ReviveMenu's costs. From a full bar, and leaving the countdown
    // aside, taps of 0.3 take it from 1 to 0.7, 0.4 and 0.1, and the fourth ends the offer.
    slider.SetRange(0, RunScreens::kReviveBarMax);
    slider.SetValue(RunScreens::kReviveBarMax);
    UIKit::MakeButton(scene, panel, "WatchVideoButton", {kMiddle, {0, -160}, {680, 180}},
                      {UIPictures::kButtonPrimary, "W A T C H  V I D E O", 50, UIKit::kInk,
                       UIPictures::kIconVideo, UIKit::kInk, 88},
                      {Hub(&UIManager::PlayVideoAd)});
    // Parented to the screen and not to the panel, so the offset counts from the screen's middle.
    // The panel's lower edge is at 40 - 310 = -270 and the hint's upper edge at -340 + 35 = -305,
    // which leaves 35 units between them.
    UIKit::AddText(UIKit::Rect(scene, o, "SkipHint", {kMiddle, {0, -340}, {900, 70}}),
                   "Tap anywhere else to skip", 40, FontStyle::Regular, UIKit::kCaption);
    auto& rm = o.AddComponent<ReviveMenu>();
    rm.countDownSlider = &slider;
    PopIn(o);
    o.SetActive(false);
    ui._reviveMenu = &rm;
}

void BuildEnd(engine::Scene& scene, GameObject& overlay, UIManager& ui) {
    GameObject& o = UIKit::Fill(scene, overlay, "EndMenu");
    o.AddComponent<engine::ui::CanvasGroup>();
    Dim(scene, o);
    GameObject& panel = UIKit::Rect(scene, o, "Panel", {kMiddle, {0, 0}, {900, 1125}});
    UIKit::AddImage(panel, UIPictures::kPanel);
    UIKit::AddText(UIKit::Rect(scene, panel, "Title", {kMiddle, {0, 450}, {840, 100}}),
                   "G A M E  O V E R", 66, FontStyle::Bold, UIKit::kWhite);
    UIKit::AddText(UIKit::Rect(scene, panel, "ScoreLabel", {kMiddle, {0, 320}, {840, 60}}),
                   "S C O R E", 42, FontStyle::Bold, UIKit::kAccent);
    auto& score =
        UIKit::AddText(UIKit::Rect(scene, panel, "Score", {kMiddle, {0, 195}, {840, 190}}), "0",
                       170, FontStyle::Bold, UIKit::kWhite);
    GameObject& row = UIKit::Rect(scene, panel, "Turtles", {kMiddle, {0, 50}, {760, 100}});
    GameObject& turtleIcon = UIKit::Rect(scene, row, "TurtleIcon", {kMiddle, {-300, 0}, {90, 90}});
    UIKit::AddImage(turtleIcon, UIPictures::kIconTurtle, Color::Hex(0x8ff0b4));
    auto& turtles = UIKit::AddText(UIKit::Rect(scene, row, "Count", {kMiddle, {0, 0}, {700, 90}}),
                                   "", 44, FontStyle::Regular, UIKit::kWhite);
    UIKit::MakeButton(scene, panel, "PlayAgainButton", {kMiddle, {0, -150}, {700, 190}},
                      {UIPictures::kButtonPrimary, "P L A Y  A G A I N", 56, UIKit::kInk,
                       UIPictures::kIconReplay, UIKit::kInk, 90},
                      {Hub(&UIManager::BlackScreenRestartFadeIn)});
    // The two small buttons share one row: centres at -180 and 180 with a width of 330 leave a gap
    // of 30 and reach 345 to each side, close to the 350 of the button above.
    UIKit::MakeButton(scene, panel, "MenuButton", {kMiddle, {-180, -390}, {330, 160}},
                      {UIPictures::kButtonSecondary, "M E N U", 42, UIKit::kWhite,
                       UIPictures::kIconHome, UIKit::kWhite, 72},
                      {Hub(&UIManager::BlackScreenFadeIn)});
    UIKit::MakeButton(scene, panel, "ShareButton", {kMiddle, {180, -390}, {330, 160}},
                      {UIPictures::kButtonSecondary, "S H A R E", 42, UIKit::kWhite,
                       UIPictures::kIconShare, UIKit::kWhite, 72},
                      {Hub(&UIManager::ShareScore)});
    // A tight fit: this line reaches down to -22 - 28 = -50, and the play-again button begins at
    // -150 + 95 = -55. A taller line would run into the button.
    auto& best = UIKit::AddText(UIKit::Rect(scene, panel, "Best", {kMiddle, {0, -22}, {760, 56}}),
                                "", 40, FontStyle::Bold, UIKit::kCaption);
    best.gameObject().SetActive(false);
    GameObject& newBest = UIKit::Rect(scene, panel, "NewBest", {kMiddle, {270, 320}, {260, 60}});
    UIKit::AddText(newBest, "NEW BEST", 40, FontStyle::Bold, UIKit::kAmber);
    newBest.SetActive(false);
    auto& menu = o.AddComponent<GameOverMenu>();
    menu._bestText = &best;
    menu._newBest = &newBest;
    menu._scoreText = &score;
    menu._turtlesText = &turtles;
    menu._turtlesRow = &row;
    menu._turtlesIcon = &UIKit::Layout(turtleIcon);
    o.SetActive(false);
    // UIManager gets the object here, not the GameOverMenu component, unlike the revive and pause
    // screens.
    ui._endMenu = &o;
}

void BuildPause(engine::Scene& scene, GameObject& overlay, UIManager& ui) {
    GameObject& o = UIKit::Fill(scene, overlay, "PauseMenu");
    o.AddComponent<engine::ui::CanvasGroup>();
    // The pause shade catches the pointer: nothing of the run below reacts while paused.
    UIKit::AddImage(UIKit::Fill(scene, o, "Dim"), "", kDim, true);
    GameObject& panel = UIKit::Rect(scene, o, "Panel", {kMiddle, {0, 0}, {940, 1175}});
    UIKit::AddImage(panel, UIPictures::kPanel);
    UIKit::AddText(UIKit::Rect(scene, panel, "Title", {kMiddle, {0, 480}, {860, 100}}),
                   "P A U S E D", 66, FontStyle::Bold, UIKit::kWhite);
    UIKit::AddText(UIKit::Rect(scene, panel, "ChallengesLabel", {kMiddle, {0, 370}, {860, 60}}),
                   "C H A L L E N G E S", 40, FontStyle::Bold, UIKit::kAccent);
    // Added before the rows so that the loop can store each row's parts in its arrays and take the
    // starting tint from it.
    auto& pm = o.AddComponent<PauseMenu>();
    // The count must match the size of PauseMenu's arrays and the loop in its UpdateChallenges;
    // raising it here alone would index past their end.
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<size_t>(i);
        // The rows step down by 150, with centres at 250, 100 and -50; at a height of 138 that
        // leaves 12 between them. The last ends at -119, above the continue button's upper edge at
        // -160.
        GameObject& line =
            UIKit::Rect(scene, panel, "Challenge" + std::to_string(i + 1),
                        {kMiddle, {0, 250.f - 150.f * static_cast<float>(i)}, {840, 138}});
        pm._challengeBacks[k] = &UIKit::AddImage(line, UIPictures::kRow, pm._inProgressColor);
        pm._challengeDescriptions[k] = &UIKit::AddText(
            UIKit::Rect(scene, line, "Description", {kMiddle, {-50, 0}, {680, 130}}), "", 34,
            FontStyle::Regular, UIKit::kWhite, TextAnchor::MiddleLeft, true);
        GameObject& check = UIKit::Rect(scene, line, "Check", {{1, 0.5f}, {-70, 0}, {76, 76}});
        UIKit::AddImage(check, UIPictures::kIconCheck, Color::Hex(0x8ff0b4));
        check.SetActive(false);
        pm._challengeChecks[k] = &check;
    }
    UIKit::MakeButton(scene, panel, "ContinueButton", {kMiddle, {-0.f, -250}, {700, 180}},
                      {UIPictures::kButtonPrimary, "C O N T I N U E", 54, UIKit::kInk,
                       UIPictures::kIconPlay, UIKit::kInk, 84},
                      {Hub(&UIManager::PauseMenuFadeOut)});
    // This button goes to PauseMenu and not through Hub, because PauseMenu subscribes to the
    // dialog's answer before the dialog is shown. The lambda keeps a plain pointer, so the
    // component must live as long as the button.
    PauseMenu* pmp = &pm;
    UIKit::MakeButton(scene, panel, "PauseMenuButton", {kMiddle, {0, -450}, {700, 150}},
                      {UIPictures::kButtonSecondary, "M A I N  M E N U", 44, UIKit::kWhite,
                       UIPictures::kIconHome, UIKit::kWhite, 70},
                      {[pmp] { pmp->ShowConfirmationDialog(); }});
    // PauseMenu plays its fades by name, and these names equal the defaults of its _fadeIn and
    // _fadeOut; rename them on both sides.
    pm._anim = &UIKit::Clips(o, {"PauseMenuFadeIn", "PauseMenuFadeOut"});
    // Copies the pointer as it stands now. If it is still null, PauseMenu asks UIManager again in
    // Awake.
    pm.dialog = ui._confirmDialog;
    o.SetActive(false);
    ui._pauseMenu = &pm;
}

}  // namespace

// Each call builds a complete new set and points UIManager at it, so the pointers to an earlier
// set are overwritten.
void RunScreens::Build(engine::Scene& scene, GameObject& overlay, UIManager& ui) {
    BuildHud(scene, overlay, ui);
    BuildWarnings(scene, overlay, ui);
    BuildTexts(scene, overlay, ui);
    BuildRevive(scene, overlay, ui);
    BuildEnd(scene, overlay, ui);
    BuildPause(scene, overlay, ui);
    // Neither the flash nor the black screen is stored in UIManager here, so the object name under
    // the overlay is the handle this code leaves for finding them.
    GameObject& flash = UIKit::Fill(scene, overlay, "Flash");
    // Its alpha is 0 as well, so activating the object shows nothing until the alpha is raised.
    UIKit::AddImage(flash, "", Color::Hex(0xc9fbff, 0.f));
    flash.SetActive(false);
    // Black at launch; the start-up fade clears it.
    GameObject& black = UIKit::Fill(scene, overlay, "BlackScreen");
    // The last argument makes it catch the pointer, as the pause shade does, so presses do not
    // reach the screens beneath it.
    UIKit::AddImage(black, "", Color::Black(), true);
}
