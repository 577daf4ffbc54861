/*
 * Builds the object trees for the splash, main menu, tutorial hint and intro tap area, and wires
 * them up. Each method creates a full-screen object under the canvas, fills it with images, texts
 * and buttons, then adds the controller component and hands it raw pointers to the parts it
 * drives. The result is stored in a UIManager field, through which the hub reaches the screen
 * later. Taps go back the same way, as UIManager methods wrapped by Hub; the mode buttons call
 * ModeSelect instead. Screens start transparent or inactive, so building them shows nothing by
 * itself.
 */
#include "ui/MenuScreens.h"

#include "core/GameManager.h"
#include "core/Managers.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/ClipOnEnable.h"
#include "ui/ExpandMenu.h"
#include "ui/LockedControl.h"
#include "ui/MainMenu.h"
#include "ui/ModeSelect.h"
#include "ui/SplashScreen.h"
#include "ui/TutorialUI.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UIPictures.h"
#include "ui/UIWorldAnchor.h"

using engine::Color;
using engine::FontStyle;
using engine::GameObject;
using engine::Vec2;
using engine::ui::TextAnchor;
using P = UIKit::Place;
using Look = UIKit::ButtonLook;

namespace {

// Anchors are fractions of the parent, {0, 0} at the bottom left and {1, 1} at the top right;
// offsets are added to them with y upwards, so a place hung from kTop needs a negative y.
constexpr Vec2 kTop{0.5f, 1.f};
constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr Vec2 kBottomRight{1.f, 0.f};
constexpr Vec2 kBottomLeft{0.f, 0.f};
// The fold-out group's two rows of buttons and the captions below them.
constexpr float kGroupTopRowY = 118;
// The rows leave room for the captions: a top caption is centred at 118 - 98 = 20 and ends at -2,
// while the bottom buttons begin at -102 + 75 = -27. Bottom captions end at -222, inside the 520
// tall group, whose lower edge is at -260.
constexpr float kGroupBottomRowY = -102;
constexpr float kCaptionBelow = 98;

// Soft bubbles rising behind the title.
engine::ParticleSystem& TitleParticles(engine::Scene& scene, engine::ui::RectTransform& title) {
    // The emitter is an object of the scene, not a child of the title. Its ties to the menu are
    // the anchor below and the pointer that MainMenu receives.
    GameObject& o = scene.CreateObject("TitleParticles");
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    ps.looping = true;
    ps.startLifetime = {2.2f, 3.4f};
    ps.startSpeed = {0.25f, 0.7f};
    ps.startSize = {0.08f, 0.24f};
    ps.startColor.mode = engine::ParticleColor::Mode::RandomFromGradient;
    ps.startColor.gradient =
        engine::Gradient::Between(Color::Hex(0x9ff6ff, 0.9f), Color::Hex(0xffffff, 0.8f));
    ps.simulationSpace = engine::ParticleSystem::Space::World;
    ps.rateOverTime = 14;
    ps.shape.kind = engine::ParticleShape::Kind::Edge;
    ps.shape.radius = 3.6f;
    ps.colorOverLifetimeEnabled = true;
    // Transparent at birth and at death, so bubbles neither pop in nor vanish. The peak comes at a
    // quarter of the life, 0.55 to 0.85 seconds for lifetimes of 2.2 to 3.4.
    ps.colorOverLifetime = engine::Gradient{
        {Color(1, 1, 1, 0), 0.f}, {Color(1, 1, 1, 1), 0.25f}, {Color(1, 1, 1, 0), 1.f}};
    ps.sortingOrder = 50;
    ps.Stop(true,
            engine::ParticleSystem::StopBehavior::StopEmittingAndClear);  // plays with the menu
    auto& anchor = o.AddComponent<UIWorldAnchor>();
    anchor.target = &title;
    anchor.fadeWith = &ps;  // the bubbles fade with the title, none linger into the run
    return ps;
}

}  // namespace

void MenuScreens::BuildSplash(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    GameObject& o = UIKit::Fill(scene, canvas, "SplashScreen");
    // Starts transparent while the object stays active; nothing here raises the alpha, which is
    // left to the splash clip.
    o.AddComponent<engine::ui::CanvasGroup>().alpha = 0;
    GameObject& logo = UIKit::Rect(scene, o, "Logo", {kMiddle, {0, 0}, {420, 420}});
    UIKit::AddImage(logo, UIPictures::kLogo);
    // A small fish under the emblem, in the scenery's colour of the background scheme.
    GameObject& fish = UIKit::Rect(scene, o, "Fish", {kMiddle, {0, -200}, {180, 106}});
    UIKit::AddImage(fish, "Textures/Fish/fish3").raycastTarget = false;
    GameObject& name = UIKit::Rect(scene, o, "Name", {kMiddle, {0, -300}, {900, 90}});
    UIKit::AddText(name, "N E R I V O   S T U D I O", 44, FontStyle::Bold, UIKit::kCaption);
    auto& splash = o.AddComponent<SplashScreen>();
    splash._splashScreenAnimator = &UIKit::Clips(o, {SplashScreen::kClip});
    ui._splashScreen = &splash;
}

void MenuScreens::BuildMainMenu(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    GameObject& menu = UIKit::Fill(scene, canvas, "MainMenu");
    // This group covers the whole menu. The title, the mode choice and the fold-out have groups of
    // their own, so each can be faded without touching the others.
    menu.AddComponent<engine::ui::CanvasGroup>();

    // The title: the name glowing over the water, and what the game is about.
    GameObject& title = UIKit::Rect(scene, menu, "Title", {kTop, {0, -480}, {1000, 420}});
    title.AddComponent<engine::ui::CanvasGroup>();
    GameObject& glow = UIKit::Rect(scene, title, "TitleGlow", {kMiddle, {0, 30}, {1000, 420}});
    UIKit::AddImage(glow, UIPictures::kTitleGlow, Color::Hex(0x5fe3e8, 0.55f));
    GameObject& name = UIKit::Rect(scene, title, "TitleText", {kMiddle, {0, 40}, {1000, 240}});
    UIKit::AddText(name, "NERIVO", 220, FontStyle::Bold, UIKit::kWhite);
    GameObject& sub = UIKit::Rect(scene, title, "Subtitle", {kMiddle, {0, -130}, {960, 80}});
    UIKit::AddText(sub, "Guide the little plankton up out of the deep", 44, FontStyle::Regular,
                   UIKit::kCaption);

    // The mode choice.
    GameObject& modes = UIKit::Rect(scene, menu, "Modes", {kMiddle, {0, 60}, {960, 300}});
    modes.AddComponent<engine::ui::CanvasGroup>();
    GameObject& caption = UIKit::Rect(scene, modes, "Caption", {kMiddle, {0, 115}, {900, 60}});
    UIKit::AddText(caption, "Choose a mode", 40, FontStyle::Regular, UIKit::kCaption);
    auto& select = modes.AddComponent<ModeSelect>();
    select._selectedFace = UIPictures::kButtonSelected;
    select._normalFace = UIPictures::kButtonSecondary;
    // The tap handlers copy this pointer, since they run long after this method has returned. The
    // component sits on the buttons' parent.
    ModeSelect* sel = &select;
    auto& endless =
        UIKit::MakeButton(scene, modes, "EndlessButton", {kMiddle, {-235, -20}, {450, 150}},
                          {UIPictures::kButtonSelected, "E N D L E S S", 40, UIKit::kWhite,
                           UIPictures::kIconInfinity, UIKit::kWhite, 76},
                          {[sel] { sel->ChooseEndless(); }});
    auto& gateRun =
        UIKit::MakeButton(scene, modes, "GateRunButton", {kMiddle, {235, -20}, {450, 150}},
                          {UIPictures::kButtonSecondary, "G A T E  R U N", 40, UIKit::kWhite,
                           UIPictures::kIconGate, UIKit::kWhite, 76},
                          {[sel] { sel->ChooseGateRun(); }});
    // Linked only after both buttons exist; ModeSelect skips a null button, so a refresh before
    // this point does no harm.
    select._endlessButton = &endless;
    select._gateRunButton = &gateRun;

    // The start button appears when the title has faded in.
    auto& start = UIKit::MakeButton(scene, menu, "StartButton", {kMiddle, {0, -160}, {660, 200}},
                                    {UIPictures::kButtonPrimary, "P L A Y", 68, UIKit::kInk,
                                     UIPictures::kIconPlay, UIKit::kInk, 92},
                                    {Hub(&UIManager::MainMenuGameTitleFadeOut)});
    auto& pop = start.gameObject().AddComponent<ClipOnEnable>();
    // The player is given the same clip name that is set below; the two have to stay equal, or the
    // button has no clip to play when it appears.
    pop.player = &UIKit::Clips(start.gameObject(), {"ButtonPopIn"});
    pop.clip = "ButtonPopIn";
    // Switched off only once its clip is wired, so the later activation finds everything in place.
    start.gameObject().SetActive(false);
    ui._startGameBtn = &start;

    // The fold-out group: the menus of the game, each opening over the main menu.
    GameObject& expand =
        UIKit::Rect(scene, menu, "ExpandMenu", {kBottomRight, {-130, 130}, {160, 160}});
    expand.AddComponent<engine::ui::CanvasGroup>();
    // Grows out of the expand button's corner, above it.
    // Tall enough that the bottom row's captions sit inside the panel.
    GameObject& group = UIKit::Rect(scene, expand, "Group", {{1, 0}, {20, 180}, {700, 520}});
    // With the pivot in the bottom right corner, the offset {20, 180} places that corner: 20 to
    // the right of the 160 tall expand button and 20 above its top. Scaling also starts from
    // there.
    UIKit::Layout(group).pivot = {1, 0};
    group.AddComponent<engine::ui::CanvasGroup>();
    GameObject& panel = UIKit::Fill(scene, group, "Panel");
    UIKit::AddImage(panel, UIPictures::kPanelWide, UIKit::kWhite, true);
    // One button of the group: object name, icon, caption and the hub method a tap calls. The
    // method is a pointer to member, so the table needs no UIManager instance.
    struct Entry {
        const char* name;
        const char* icon;
        const char* caption;
        void (UIManager::*open)();  // null: its menu is not in the game yet
    };
    // The order is the order on screen, left to right with the top row first. The loop also picks
    // the entries with news markers by index, so reordering the table means changing those tests.
    const Entry entries[] = {
        {"ChallengesButton", UIPictures::kIconChallenge, "Challenges",
         &UIManager::ShowMenuChallenges},
        {"CustomizationsButton", UIPictures::kIconPalette, "Looks",
         &UIManager::ShowMenuCustomizations},
        {"ShopButton", UIPictures::kIconShop, "Shop", &UIManager::ShowMenuShop},
        {"BadgesButton", UIPictures::kIconBadge, "Badges", &UIManager::ShowMenuBadges},
        {"OptionsButton", UIPictures::kIconGear, "Options", &UIManager::ShowMenuOptions},
        {"LeaderboardsButton", UIPictures::kIconTrophy, "Ranks", &UIManager::ShowLeaderboards},
    };
    // The count has to match the table above.
    for (int i = 0; i < 6; ++i) {
        // Three columns at -210, 0 and 210. Entry 4, Badges, gets column 1 and the bottom row: x
        // 0, y -102, with its caption at -200.
        float x = -210.f + 210.f * static_cast<float>(i % 3);
        float y = i < 3 ? kGroupTopRowY : kGroupBottomRowY;
        const Entry& e = entries[i];
        auto& b = UIKit::MakeButton(
            scene, group, e.name, {kMiddle, {x, y}, {150, 150}},
            {UIPictures::kButtonRound, "", 0, UIKit::kWhite, e.icon, UIKit::kWhite, 80}, {});
        // Each opens its menu once that menu is in the game.
        if (e.open)
            b.onClick.push_back(Hub(e.open));
        else
            b.interactable = false;
        GameObject& label = UIKit::Rect(scene, group, std::string(e.name) + "Caption",
                                        {kMiddle, {x, y - kCaptionBelow}, {200, 44}});
        UIKit::AddText(label, e.caption, 32, FontStyle::Regular, UIKit::kCaption);
        // Locked until its menu is in the game: dimmed, a padlock, a shake for a tap.
        LockedControl& lock = LockedControl::Attach(scene, b);
        // Index 1 is Looks. One marker is shared by the lock and the hub, so both act on the same
        // object.
        if (i == 1)
            lock.newsMark = ui._customizationsButtonAlertBadge =
                &UIKit::AlertMarker(scene, b.gameObject());
        // Index 2 is Shop, with its marker shared in the same way.
        if (i == 2)
            lock.newsMark = ui._shopButtonAlertBadge = &UIKit::AlertMarker(scene, b.gameObject());
    }
    // The group starts folded. The toggle made next is its sibling, not its child, and so stays
    // usable while the group is inactive.
    group.SetActive(false);
    auto& toggle = UIKit::MakeButton(
        scene, expand, "ExpandButton", {kMiddle, {0, 0}, {160, 160}},
        {UIPictures::kButtonRound, "", 0, UIKit::kWhite, UIPictures::kIconMore, UIKit::kWhite, 84},
        {Hub(&UIManager::ExpandMenuToggle)});
    // A marker on the toggle itself can be seen while the group, with the markers inside it, is
    // folded away.
    ui._expandButtonAlertBadge = &UIKit::AlertMarker(scene, toggle.gameObject());
    auto& em = expand.AddComponent<ExpandMenu>();
    // The player sits on the parent, because the group it unfolds is inactive while closed.
    em._expandMenuAnimator =
        &UIKit::Clips(expand, {ExpandMenu::kExpandClip, ExpandMenu::kCollapseClip});
    em._group = &group;
    ui._expandMenu = &em;

    // The text is left empty here; MainMenu gets the pointer through which it can be filled.
    GameObject& version = UIKit::Rect(scene, menu, "Version", {kBottomLeft, {120, 60}, {200, 50}});
    auto& versionText = UIKit::AddText(version, "", 32, FontStyle::Regular, UIKit::kCaption,
                                       TextAnchor::MiddleLeft);

    auto& mm = menu.AddComponent<MainMenu>();
    mm._versionText = &versionText;
    mm._mainMenuAnimator = &UIKit::Clips(menu, {MainMenu::kTitleFadeInClip, "GameTitleFadeOut",
                                                "MainMenuSlideIn", "MainMenuSlideOut"});
    // The bubbles are tied to the title's own rectangle, not the menu's, so they follow the part
    // they decorate.
    mm._titleParticles = &TitleParticles(scene, UIKit::Layout(title));
    menu.SetActive(false);  // shown when the camera has slid down
    ui._mainMenu = &mm;
}

void MenuScreens::BuildTutorial(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    GameObject& o = UIKit::Fill(scene, canvas, "Tutorial");
    // Active but transparent from the start, like the splash; showing the hint is left to the
    // tutorial clips.
    o.AddComponent<engine::ui::CanvasGroup>().alpha = 0;
    GameObject& hint = UIKit::Rect(scene, o, "Hint", {kMiddle, {0, 380}, {940, 160}});
    // This is only the starting text: TutorialUI keeps the pointer and can replace it.
    auto& text = UIKit::AddText(hint, TutorialUI::kInvertedHint, 56, FontStyle::Bold, UIKit::kWhite,
                                TextAnchor::MiddleCenter, true);
    GameObject& sub = UIKit::Rect(scene, o, "SubHint", {kMiddle, {0, 270}, {940, 70}});
    UIKit::AddText(sub, "Touch anywhere in the water", 40, FontStyle::Regular, UIKit::kCaption);
    GameObject& ring = UIKit::Rect(scene, o, "Ring", {kMiddle, {270, -60}, {150, 150}});
    UIKit::AddImage(ring, UIPictures::kTouchRing, Color::Hex(0xffffff, 0.9f));
    GameObject& arrow = UIKit::Rect(scene, o, "Arrow", {kMiddle, {0, -330}, {110, 180}});
    UIKit::AddImage(arrow, UIPictures::kArrowUp, UIKit::kAmber);
    // With the pivot set below, {270, -20} is where the fingertip lies, inside the ring, which
    // spans y -135 to 15. The picture itself covers x 213 to 403 and y -248 to -8.
    GameObject& hand = UIKit::Rect(scene, o, "Hand", {kMiddle, {270, -20}, {190, 240}});
    // The fingertip (top left of the picture) is the point that touches.
    UIKit::Layout(hand).pivot = {0.3f, 0.95f};
    UIKit::AddImage(hand, UIPictures::kHand);
    auto& tut = o.AddComponent<TutorialUI>();
    tut._tutorialAnimator = &UIKit::Clips(
        o, {"TutorialFadeIn", "TutorialPlay", "TutorialPlayForward", "TutorialFadeOut"});
    tut._hintText = &text;
    ui._tutorial = &tut;
}

void MenuScreens::BuildSkipIntro(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    GameObject& o = UIKit::Fill(scene, canvas, "SkipIntro");
    // A clear image shows nothing but gives the button a surface as large as the canvas.
    UIKit::AddImage(o, "", Color::Clear(), true);
    o.AddComponent<engine::ui::Button>().onClick.push_back(Hub(&UIManager::SkipIntro));
    // Must start inactive: while active it covers the screen and would take taps meant for the
    // screens below.
    o.SetActive(false);
    ui._skipIntroArea = &o;
}
