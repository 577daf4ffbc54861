/*
 * Builds the challenges, badges, shop and options menus in code, as object trees under the canvas.
 * Each builder makes a hidden full-screen root, adds the menu's component to it, creates the
 * controls, stores pointers to them in that component and, as its last step, hands the component
 * to UIManager. Buttons call either the menu itself or, through Hub, UIManager. Fields and
 * callbacks hold raw pointers, so the objects built here must live as long as those are used.
 * Siblings are drawn in creation order, so the order of the calls matters.
 */
#include "ui/MenuPanels.h"

#include <string>

#include "core/Managers.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "ui/BadgeHandler.h"
#include "ui/BadgePictures.h"
#include "ui/GlossEffect.h"
#include "ui/LockedControl.h"
#include "ui/MenuBadges.h"
#include "ui/MenuChallenges.h"
#include "ui/MenuOptions.h"
#include "ui/MenuPictures.h"
#include "ui/MenuShop.h"
#include "ui/OptionsSettings.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UIPictures.h"
#include "ui/UIWorldAnchor.h"

using engine::Color;
using engine::FontStyle;
using engine::GameObject;
using engine::Vec2;
using engine::ui::TextAnchor;

namespace {

// An anchor at the parent's centre: positions given with it are offsets from there, with y growing
// upwards, so {0, 740} in a 1680-high panel is 100 below its top edge.
constexpr Vec2 kMiddle{0.5f, 0.5f};

// A menu's full-screen object: a clear shade that holds back taps meant for what lies
// below, and its panel (moved by the slide clips), hidden until opened.
GameObject& MenuRoot(engine::Scene& scene, GameObject& canvas, const char* name, Vec2 panelSize,
                     GameObject*& panel) {
    GameObject& o = UIKit::Fill(scene, canvas, name);
    o.AddComponent<engine::ui::CanvasGroup>();
    // Created in drawing order: the shade first, the panel over it. Both take touches (the last
    // argument), so a tap beside the panel stops at the shade and a tap on its bare parts stops at
    // the panel.
    UIKit::AddImage(UIKit::Fill(scene, o, "Shade"), "", Color::Clear(), true);
    panel = &UIKit::Rect(scene, o, "Panel", {kMiddle, {0, 0}, panelSize});
    UIKit::AddImage(*panel, UIPictures::kPanel, UIKit::kWhite, true);
    // The builders go on adding to a root that is already inactive, so a half-built menu does not
    // show.
    o.SetActive(false);
    return o;
}

engine::ui::Text& Title(engine::Scene& scene, GameObject& panel, const char* text, float y) {
    return UIKit::AddText(UIKit::Rect(scene, panel, "Title", {kMiddle, {0, y}, {860, 100}}), text,
                          62, FontStyle::Bold, UIKit::kWhite);
}

// A burst of sparks and bubbles rising from the challenge level as it goes up.
engine::ParticleSystem& LevelUpBurst(engine::Scene& scene, engine::ui::RectTransform& at) {
    // Not created under the canvas or the menu's root, so hiding the menu does not switch it off.
    // It stays quiet because it neither plays on awake nor loops; the burst has to be started
    // through the pointer the menu keeps.
    GameObject& o = scene.CreateObject("LevelUpParticles");
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    ps.looping = false;
    ps.duration = 1.f;
    ps.rateOverTime = 0;
    ps.bursts.push_back({0.f, 36, 1, 0.1f});
    ps.startLifetime = {0.7f, 1.3f};
    ps.startSpeed = {1.2f, 3.2f};
    ps.startSize = {0.08f, 0.22f};
    ps.startColor.mode = engine::ParticleColor::Mode::RandomFromGradient;
    ps.startColor.gradient = engine::Gradient::Between(Color::Hex(0xffc76b), Color::Hex(0xc9fbff));
    ps.shape.kind = engine::ParticleShape::Kind::Circle;
    ps.shape.radius = 0.4f;
    ps.gravity = {0, 1.5f};
    ps.drag = 1.2f;
    // Particles already in flight keep their own path in the world if the emitter moves with the
    // level text.
    ps.simulationSpace = engine::ParticleSystem::Space::World;
    ps.colorOverLifetimeEnabled = true;
    ps.sortingOrder = 60;
    o.AddComponent<UIWorldAnchor>().target = &at;
    return ps;
}

// The label text MakeButton gave a button.
engine::ui::Text* LabelOf(engine::ui::Button& button) {
    // Relies on MakeButton naming the child object Label. Without that child, or without a Text on
    // it, the result is null, and the builders store it as it is.
    GameObject* label = button.gameObject().Find("Label");
    return label ? label->GetComponent<engine::ui::Text>() : nullptr;
}

// A row of the options that is one big switch: its box on the left (the mark inside shown
// while the option is on) and its caption. Returns the mark.
GameObject& OptionSwitch(engine::Scene& scene, GameObject& panel, const char* name,
                         const char* caption, float y, std::function<void()> onClick) {
    // The button and its clear image are on the whole 820 by 150 row, so the caption can be
    // pressed as well as the box. Measured from the row's left edge, the box spans 15 to 135 and
    // the caption 160 to 780.
    GameObject& row = UIKit::Rect(scene, panel, name, {kMiddle, {0, y}, {820, 150}});
    UIKit::AddImage(row, "", Color::Clear(), true);
    row.AddComponent<engine::ui::Button>().onClick.push_back(std::move(onClick));
    GameObject& box = UIKit::Rect(scene, row, "Box", {{0, 0.5f}, {75, 0}, {120, 120}});
    UIKit::AddImage(box, MenuPictures::kCheckBox);
    GameObject& mark = UIKit::Rect(scene, box, "Check", {kMiddle, {0, 0}, {110, 110}});
    UIKit::AddImage(mark, MenuPictures::kCheckMark);
    UIKit::AddText(UIKit::Rect(scene, row, "Caption", {{0, 0.5f}, {470, 0}, {620, 100}}), caption,
                   50, FontStyle::Regular, UIKit::kWhite, TextAnchor::MiddleLeft);
    // The mark and not the row is returned, since MenuOptions reads and flips the mark's active
    // state. It is created shown; OptionsSlideIn sets it from GameManager at each opening.
    return mark;
}

// What each badge counts, for its detail panel, in the tiles' order.
struct BadgeText {
    BadgeType type;
    const char* name;
    const char* counts;
};
// BuildBadges walks this table twice by index, once for the tiles and once for their detail
// panels, with a fixed count of nine. A row added or removed needs both loops and the
// three-by-three grid changed too.
constexpr BadgeText kBadgeTexts[] = {
    {BadgeType::TOTALSCORE, "High Climber", "Points scored in all runs"},
    {BadgeType::TOTALTURTLES, "Turtle Friend", "Baby turtles saved"},
    {BadgeType::GAMESPLAYED, "Regular", "Runs played"},
    {BadgeType::DASH, "Dasher", "Dashes made"},
    {BadgeType::BOUNCE, "Bouncer", "Bounces off walls and mushrooms"},
    {BadgeType::DEATH, "Never Give Up", "Times the plankton was lost"},
    {BadgeType::TIMEPLAYED, "Devoted", "Minutes played"},
    {BadgeType::TOTALDAYS, "Loyal", "Days played"},
    {BadgeType::SPONSOR, "Sponsor", "Skip-alls bought in the shop"},
};

// A card of the shop: its icon, title and description, and its button; returns the button.
engine::ui::Button& ShopItem(engine::Scene& scene, GameObject& card, const char* icon,
                             const char* title, const char* description, const char* button,
                             const char* label, std::function<void()> onClick) {
    // Heights within the 430-high card, from its centre: the title spans 90 to 160, the
    // description -35 to 85 and the button -195 to -35. The description's box ends just where the
    // button begins, so a taller one would run into it.
    UIKit::AddImage(card, UIPictures::kPanelWide);
    UIKit::AddImage(UIKit::Rect(scene, card, "Icon", {{0, 0.5f}, {120, 60}, {140, 140}}), icon,
                    UIKit::kAmber);
    UIKit::AddText(UIKit::Rect(scene, card, "Title", {{0, 0.5f}, {520, 125}, {600, 70}}), title, 50,
                   FontStyle::Bold, UIKit::kWhite, TextAnchor::MiddleLeft);
    UIKit::AddText(UIKit::Rect(scene, card, "Description", {{0, 0.5f}, {520, 25}, {600, 120}}),
                   description, 38, FontStyle::Regular, UIKit::kCaption, TextAnchor::MiddleLeft,
                   true);
    // The button gets the video icon for either card; BuildShop hides it again on the one that
    // plays no video.
    return UIKit::MakeButton(scene, card, button, {kMiddle, {0, -115}, {640, 160}},
                             {UIPictures::kButtonPrimary, label, 48, UIKit::kInk,
                              UIPictures::kIconVideo, UIKit::kInk, 72},
                             {std::move(onClick)});
}

}  // namespace

void MenuPanels::Build(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    // Pictures are defined first, because the builders below name them when they create images.
    MenuPictures::Define();
    BadgePictures::Define();
    BuildChallenges(scene, canvas, ui);
    BuildBadges(scene, canvas, ui);
    BuildShop(scene, canvas, ui);
    BuildOptions(scene, canvas, ui);
}

void MenuPanels::BuildChallenges(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    GameObject* panel = nullptr;
    GameObject& o = MenuRoot(scene, canvas, "MenuChallenges", {960, 1360}, panel);
    // Moves the panel down to leave room for the level and its bar. They are its children, placed
    // beyond its own top edge at 680: the bar spans 724 to 776 and the level 790 to 890.
    UIKit::Layout(*panel).anchoredPosition = {0, -80};
    auto& menu = o.AddComponent<MenuChallenges>();
    menu._challengesAnimator =
        &UIKit::Clips(o, {MenuChallenges::kSlideInClip, MenuChallenges::kSlideOutClip,
                          MenuChallenges::kSwipeClips[0], MenuChallenges::kSwipeClips[1],
                          MenuChallenges::kSwipeClips[2]});
    menu._panelRect = &UIKit::Layout(*panel);

    // The level and its bar float over the water above the panel, where the level-up's
    // sparks can be seen.
    GameObject& level = UIKit::Rect(scene, *panel, "Level", {kMiddle, {0, 840}, {960, 100}});
    menu._challengeLevel =
        &UIKit::AddText(level, "CHALLENGE LEVEL 1", 64, FontStyle::Bold, UIKit::kWhite);
    menu._levelNumberAnimator = &UIKit::Clips(level, {MenuChallenges::kLevelNumberClip});
    GameObject& bar = UIKit::Rect(scene, *panel, "LevelBar", {kMiddle, {0, 750}, {820, 52}});
    UIKit::AddImage(bar, UIPictures::kBarBack);
    GameObject& fill = UIKit::Fill(scene, bar, "Fill");
    UIKit::AddImage(fill, UIPictures::kBarFill);
    auto& slider = bar.AddComponent<engine::ui::Slider>();
    slider.fillRect = &UIKit::Layout(fill);
    slider.interactable = false;  // it only shows the progress
    slider.SetRange(0, 1);
    menu._levelProgress = &slider;
    menu._levelUpPS = &LevelUpBurst(scene, UIKit::Layout(level));

    Title(scene, *panel, "C H A L L E N G E S", 560);
    GameObject& notice =
        UIKit::Rect(scene, *panel, "NewCustomizations", {kMiddle, {0, 455}, {860, 70}});
    menu._newCustomizationsInfo =
        &UIKit::AddText(notice, "New looks unlocked!", 40, FontStyle::Bold, UIKit::kAmber);
    // Hidden through its alpha and not by being inactive, so the object stays live and raising the
    // alpha is enough to show it.
    menu._newCustomizationsInfo->color = UIKit::kAmber.WithAlpha(0);

    GameObject& rows = UIKit::Rect(scene, *panel, "Rows", {kMiddle, {0, 0}, {960, 800}});
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<size_t>(i);
        // A fixed slot holds a row of the same size at its centre. The menu gets the inner row's
        // rect, so a moved row has zero as its resting place whichever slot it is in. Slot centres
        // are 240, 10 and -220, which leaves 30 between rows 200 high.
        GameObject& slot =
            UIKit::Rect(scene, rows, "Challenge" + std::to_string(i + 1),
                        {kMiddle, {0, 240.f - 230.f * static_cast<float>(i)}, {860, 200}});
        GameObject& row = UIKit::Rect(scene, slot, "Row", {kMiddle, {0, 0}, {860, 200}});
        menu._challengeRects[k] = &UIKit::Layout(row);
        menu._challengeBacks[k] = &UIKit::AddImage(row, UIPictures::kRow, menu._inProgressColor);
        // Centred 55 to the left and 690 wide, the text ends 290 from the row's centre, 20 before
        // the check mark, which starts at 310. It begins empty, and the stored pointer lets the
        // menu fill it in.
        menu._challengeDescriptions[k] = &UIKit::AddText(
            UIKit::Rect(scene, row, "Description", {kMiddle, {-55, 0}, {690, 180}}), "", 40,
            FontStyle::Regular, UIKit::kWhite, TextAnchor::MiddleLeft, true);
        GameObject& check = UIKit::Rect(scene, row, "Check", {{1, 0.5f}, {-75, 0}, {90, 90}});
        UIKit::AddImage(check, UIPictures::kIconCheck, Color::Hex(0x8ff0b4));
        check.SetActive(false);
        menu._challengeChecks[k] = &check;
    }

    // One button both collects and closes, so its label has to change: it starts as the closing
    // one, and LabelOf finds the text object for the menu to rewrite.
    auto& button = UIKit::MakeButton(
        scene, *panel, "ChallengesCollectButton", {kMiddle, {0, -540}, {720, 190}},
        {UIPictures::kButtonPrimary, MenuChallenges::kCloseLabel, 58, UIKit::kInk},
        {Hub(&UIManager::CollectOrCloseChallengeMenu)});
    menu._btnText = LabelOf(button);
    ui._menuChallenges = &menu;
}

void MenuPanels::BuildOptions(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    GameObject* panel = nullptr;
    GameObject& o = MenuRoot(scene, canvas, "MenuOptions", {960, 1680}, panel);
    auto& menu = o.AddComponent<MenuOptions>();
    menu._optionsAnimator =
        &UIKit::Clips(o, {MenuOptions::kSlideInClip, MenuOptions::kSlideOutClip});
    MenuOptions* m = &menu;
    Title(scene, *panel, "O P T I O N S", 740);

    // The volume: not stored, so it starts where the output is (full at every launch).
    GameObject& volumeLabel =
        UIKit::Rect(scene, *panel, "VolumeLabel", {kMiddle, {0, 625}, {820, 70}});
    UIKit::AddImage(UIKit::Rect(scene, volumeLabel, "Icon", {{0, 0.5f}, {35, 0}, {70, 70}}),
                    MenuPictures::kIconSpeaker, UIKit::kCaption);
    UIKit::AddText(UIKit::Rect(scene, volumeLabel, "Text", {{0, 0.5f}, {400, 0}, {620, 70}}),
                   "Volume", 46, FontStyle::Regular, UIKit::kCaption, TextAnchor::MiddleLeft);
    GameObject& volume =
        UIKit::Rect(scene, *panel, "VolumeSlider", {kMiddle, {0, 520}, {760, 130}});
    UIKit::AddImage(volume, "", Color::Clear(), true);  // the whole height takes the finger
    GameObject& track = UIKit::Rect(scene, volume, "Track", {kMiddle, {0, 0}, {760, 48}});
    UIKit::AddImage(track, UIPictures::kBarBack);
    GameObject& fill = UIKit::Fill(scene, track, "Fill");
    UIKit::AddImage(fill, UIPictures::kBarFill);
    GameObject& handleArea = UIKit::Fill(scene, volume, "HandleArea");
    GameObject& knob = UIKit::Rect(scene, handleArea, "Knob", {kMiddle, {0, 0}, {110, 110}});
    UIKit::AddImage(knob, MenuPictures::kKnob);
    auto& slider = volume.AddComponent<engine::ui::Slider>();
    slider.fillRect = &UIKit::Layout(fill);
    slider.handleRect = &UIKit::Layout(knob);
    slider.SetRange(0, 1);
    // Set before the callback is added and without notifying, so building the menu does not touch
    // the output volume. OptionsSlideIn later replaces the 1 with the volume of the moment.
    slider.SetValueWithoutNotify(1);
    slider.onValueChanged.push_back([m](float v) { m->VolumeOnChange(v); });
    menu._volumeSlider = &slider;

    menu._invertDrag = &OptionSwitch(scene, *panel, "InvertDragToggle", "Inverted drag", 370,
                                     [m] { m->InvertDragToggle(); });
    menu._showTouch = &OptionSwitch(scene, *panel, "ShowTouchToggle", "Show touch", 210,
                                    [m] { m->ShowTouchToggle(); });

    // The frame-rate choices, laid out on the mark's own scale (90 units apart, the last
    // 105) and scaled up to finger size.
    UIKit::AddText(UIKit::Rect(scene, *panel, "FrameRateLabel", {kMiddle, {0, 70}, {820, 70}}),
                   "Frame rate (frames per second)", 46, FontStyle::Regular, UIKit::kCaption);
    constexpr float kRowScale = 1.75f;
    // The marks are not centred on zero: -60 to 225 has its middle at 82.5. Scaled by 1.75 that is
    // 144.375, so the row is moved left by as much and the outer boxes land at about -249 and 249.
    const float rowCentre = (MenuOptions::kMarkX.front() + MenuOptions::kMarkX.back()) * 0.5f;
    GameObject& row = UIKit::Rect(scene, *panel, "FrameRates",
                                  {kMiddle, {-rowCentre * kRowScale, -70}, {400, 90}});
    // Scaling the row lets MenuOptions place the mark in its own units: for 90 it sets x to 120,
    // which comes out 210 from the row's origin. The 86-wide boxes come out about 150 wide.
    row.transform().SetLocalScale({kRowScale, kRowScale, 1});
    // In the order of kFrameRates, as the loop pairs them by index. MenuOptions shows or hides a
    // choice through these pointers, so a swapped pair would hide the wrong rate.
    GameObject** boxes[4] = {&menu._fpsCheckBox30, &menu._fpsCheckBox60, &menu._fpsCheckBox90,
                             &menu._fpsCheckBox120};
    for (size_t i = 0; i < MenuOptions::kFrameRates.size(); ++i) {
        const int fps = MenuOptions::kFrameRates[i];
        auto& b =
            UIKit::MakeButton(scene, row, "Fps" + std::to_string(fps),
                              {kMiddle, {MenuOptions::kMarkX[i], 0}, {86, 86}},
                              {MenuPictures::kCheckBox, std::to_string(fps), 30, UIKit::kWhite},
                              {[m, fps] { m->SelectFPSOption(fps); }});
        *boxes[i] = &b.gameObject();
    }
    // Created after the boxes, so it is drawn over them. SetMarkX later moves it along x alone;
    // its y stays the 0 given here.
    GameObject& mark =
        UIKit::Rect(scene, row, "Mark", {kMiddle, {MenuOptions::kOtherRateMarkX, 0}, {100, 100}});
    UIKit::AddImage(mark, MenuPictures::kChoiceMark);
    menu._fpsCheckBoxInner = &UIKit::Layout(mark);

    // Read into a local, so a failed load leaves socialUrl empty. The menu is still built, and a
    // press on the button then logs that the page could not be opened.
    std::string url, error;
    if (OptionsSettings::Load(url, error))
        menu.socialUrl = url;
    else
        engine::Log::Write("[MenuOptions] " + error);
    menu._twitterBtn =
        &UIKit::MakeButton(scene, *panel, "SocialButton", {kMiddle, {0, -270}, {720, 150}},
                           {UIPictures::kButtonSecondary, "F O L L O W  U S", 44, UIKit::kWhite,
                            MenuPictures::kIconSocial, UIKit::kWhite, 72},
                           {[m] { m->OpenTwitter(); }});
    auto& boards = UIKit::MakeButton(scene, *panel, "OptionsLeaderboardsButton",
                                     {kMiddle, {0, -440}, {720, 150}},
                                     {UIPictures::kButtonSecondary, "L E A D E R B O A R D S", 44,
                                      UIKit::kWhite, UIPictures::kIconTrophy, UIKit::kWhite, 72},
                                     {Hub(&UIManager::ShowLeaderboards)});
    menu._showLeaderboardsBtn = &boards.gameObject();
    menu._backBtn =
        &UIKit::MakeButton(scene, *panel, "OptionsBackButton", {kMiddle, {0, -650}, {720, 170}},
                           {UIPictures::kButtonPrimary, "B A C K", 54, UIKit::kInk,
                            MenuPictures::kIconBack, UIKit::kInk, 80},
                           {Hub(&UIManager::HideMenuOptions)});
    ui._menuOptions = &menu;
}

void MenuPanels::BuildBadges(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    GameObject* panel = nullptr;
    GameObject& o = MenuRoot(scene, canvas, "MenuBadges", {960, 1680}, panel);
    auto& menu = o.AddComponent<MenuBadges>();
    menu._badgesAnimator = &UIKit::Clips(o, {MenuBadges::kSlideInClip, MenuBadges::kSlideOutClip});
    Title(scene, *panel, "B A D G E S", 740);
    UIKit::AddText(UIKit::Rect(scene, *panel, "Hint", {kMiddle, {0, 655}, {860, 60}}),
                   "Hold a badge to see what it counts", 38, FontStyle::Regular, UIKit::kCaption);

    // The tiles, three by three; their detail panels lie above them all, over the title.
    constexpr float kTileW = 290, kTileH = 410, kGapX = 15, kGapY = 20;
    for (int i = 0; i < 9; ++i) {
        const BadgeText& bt = kBadgeTexts[i];
        // The column is i % 3 and the row i / 3, with the columns centred on zero. Tile 5 is in
        // column 2, row 1: x is 1 * 305 = 305 and y is 405 - 430 = -25. The last row ends at -660,
        // just where the buttons below begin.
        const float x = (static_cast<float>(i % 3) - 1) * (kTileW + kGapX);
        const float y = 405.f - static_cast<float>(i / 3) * (kTileH + kGapY);
        GameObject& tile = UIKit::Rect(scene, *panel, "BadgeTile" + std::to_string(i),
                                       {kMiddle, {x, y}, {kTileW, kTileH}});
        UIKit::AddImage(tile, UIPictures::kRow, Color::Hex(0x16385e, 0.9f), true);
        auto& h = tile.AddComponent<BadgeHandler>();
        h.badgeType = bt.type;

        GameObject& clip = UIKit::Rect(scene, tile, "Picture", {kMiddle, {0, 70}, {240, 240}});
        // The tint is black at the unearned alpha, so until the handler changes it the first-level
        // picture shows as a plain dark shape.
        h.texture = &UIKit::AddImage(clip, BadgePictures::PathFor(bt.type, 1),
                                     Color(0, 0, 0, BadgeHandler::kUnearnedAlpha));
        // The shine stays on the medal's face.
        GameObject& shineArea = UIKit::Rect(scene, clip, "Shine", {kMiddle, {0, 15}, {150, 150}});
        shineArea.AddComponent<engine::ui::RectMask>();
        // The band starts at -150, outside the 150-wide mask, which reaches from -75 to 75. Even
        // tilted by 20 degrees it ends at about -88, so none of it shows until the effect moves
        // it. The width given to the effect is the mask's own.
        GameObject& band = UIKit::Rect(scene, shineArea, "Band", {kMiddle, {-150, 0}, {70, 170}});
        UIKit::AddImage(band, MenuPictures::kShine);
        band.transform().SetLocalEulerAngles({0, 0, -20});
        auto& gloss = shineArea.AddComponent<GlossEffect>();
        gloss.band = &UIKit::Layout(band);
        gloss.width = 150;
        gloss.SetOn(false);
        h.glossEffect = &gloss;

        h.rarity =
            &UIKit::AddText(UIKit::Rect(scene, tile, "Rarity", {kMiddle, {0, -95}, {260, 60}}),
                            "0/5", 46, FontStyle::Bold, UIKit::kAmber);
        h.currentTarget = &UIKit::AddText(
            UIKit::Rect(scene, tile, "CurrentTarget", {kMiddle, {0, -160}, {270, 56}}), "0/0", 40,
            FontStyle::Regular, UIKit::kWhite);
        GameObject& mark = UIKit::Rect(scene, tile, "New", {{1, 1}, {-60, -36}, {110, 52}});
        UIKit::AddImage(mark, UIPictures::kButtonPrimary);
        UIKit::AddText(UIKit::Rect(scene, mark, "Text", {kMiddle, {0, 0}, {110, 52}}), "NEW", 30,
                       FontStyle::Bold, UIKit::kInk);
        mark.SetActive(false);
        h.newLabel = &mark;

        // Press and release both go to the handler, since the detail shows while the badge is
        // held. The tile's own image takes the touch, so the whole tile can be held and not just
        // the picture.
        auto& touch = tile.AddComponent<engine::ui::PointerEvents>();
        BadgeHandler* hp = &h;
        touch.onPointerDown.push_back([hp] { hp->TouchDown(); });
        touch.onPointerUp.push_back([hp] { hp->TouchUp(); });
        menu.badges.push_back(&h);
    }
    // The detail panels come after the tiles, so they are drawn over them.
    for (int i = 0; i < 9; ++i) {
        const BadgeText& bt = kBadgeTexts[i];
        // The first loop pushed the handlers in table order, so the same index finds the badge
        // this text belongs to.
        BadgeHandler& h = *menu.badges[static_cast<size_t>(i)];
        // All nine share one place: from 575 to 825 in the panel, they cover the title and the
        // hint and reach 35 into the top row of tiles, which ends at 610. Two shown together would
        // cover each other.
        GameObject& info = UIKit::Rect(scene, *panel, "BadgeInfo" + std::to_string(i),
                                       {kMiddle, {0, 700}, {900, 250}});
        UIKit::AddImage(info, UIPictures::kPanelWide);
        UIKit::AddText(UIKit::Rect(scene, info, "Name", {kMiddle, {0, 65}, {840, 70}}), bt.name, 50,
                       FontStyle::Bold, UIKit::kAmber);
        UIKit::AddText(UIKit::Rect(scene, info, "Counts", {kMiddle, {0, 0}, {840, 56}}), bt.counts,
                       40, FontStyle::Regular, UIKit::kWhite);
        h.infoProgress =
            &UIKit::AddText(UIKit::Rect(scene, info, "Progress", {kMiddle, {0, -65}, {840, 56}}),
                            "", 38, FontStyle::Regular, UIKit::kCaption);
        info.SetActive(false);
        h.BadgeInfo = &info;
    }
    UIKit::MakeButton(scene, *panel, "BadgesBackButton", {kMiddle, {-170, -740}, {540, 160}},
                      {UIPictures::kButtonPrimary, "B A C K", 54, UIKit::kInk,
                       MenuPictures::kIconBack, UIKit::kInk, 80},
                      {Hub(&UIManager::HideMenuBadges)});
    // Shares a picture of the whole screen, the badges on it.
    UIKit::MakeButton(scene, *panel, "ShareBadgesButton", {kMiddle, {290, -740}, {300, 160}},
                      {UIPictures::kButtonSecondary, "S H A R E", 38, UIKit::kWhite,
                       UIPictures::kIconShare, UIKit::kWhite, 64},
                      {Hub(&UIManager::ShareBadges)});
    ui._menuBadges = &menu;
}

void MenuPanels::BuildShop(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    GameObject* panel = nullptr;
    GameObject& o = MenuRoot(scene, canvas, "MenuShop", {960, 1560}, panel);
    auto& menu = o.AddComponent<MenuShop>();
    menu._shopAnimator = &UIKit::Clips(o, {MenuShop::kSlideInClip, MenuShop::kSlideOutClip});
    MenuShop* m = &menu;
    Title(scene, *panel, "S H O P", 680);

    // The two cards are 430 high and 470 apart, from 155 to 585 and from -315 to 115. Their places
    // are fixed: while the free card is hidden its gap stays, and the back button does not move
    // up.
    GameObject& skipAll =
        UIKit::Rect(scene, *panel, "SkipAllItem", {kMiddle, {0, 370}, {900, 430}});
    auto& skipAllButton = ShopItem(scene, skipAll, MenuPictures::kIconSkip, "Skip all challenges",
                                   "Completes your three challenges at once.", "SkipAllButton",
                                   "S K I P  A L L", [m] { m->SkipAllChallenges(); });
    if (auto* icon = skipAllButton.gameObject().Find("Icon")) icon->SetActive(false);

    GameObject& free = UIKit::Rect(scene, *panel, "FreeSkipItem", {kMiddle, {0, -100}, {900, 430}});
    auto& watch = ShopItem(scene, free, MenuPictures::kIconSkip, "Daily free skip",
                           "Watch a short video, then skip one challenge of your choice.",
                           "WatchAdSkipButton", MenuShop::kWatchAd,
                           Hub(&UIManager::PlaySkipChallengeVideoAd));
    menu._watchAdFreeSkipBtn = &watch;
    LockedControl::Attach(scene, watch);  // till tomorrow, once the day's skip is used
    menu._watchAdFreeSkipText = LabelOf(watch);
    free.SetActive(false);  // until the ad service has a video
    menu._freeSkipChallengeItem = &free;

    UIKit::MakeButton(scene, *panel, "ShopBackButton", {kMiddle, {0, -640}, {720, 160}},
                      {UIPictures::kButtonSecondary, "B A C K", 54, UIKit::kWhite,
                       MenuPictures::kIconBack, UIKit::kWhite, 80},
                      {Hub(&UIManager::HideMenuShop)});

    // The skip screen: over the whole shop, on an opaque shade, until a challenge is chosen.
    GameObject& screen = UIKit::Fill(scene, o, "SkipScreen");
    UIKit::AddImage(UIKit::Fill(scene, screen, "Dim"), "", Color::Hex(0x020814, 0.92f), true);
    GameObject& box = UIKit::Rect(scene, screen, "Panel", {kMiddle, {0, 0}, {960, 1100}});
    UIKit::AddImage(box, UIPictures::kPanel, UIKit::kWhite, true);
    UIKit::AddText(UIKit::Rect(scene, box, "Title", {kMiddle, {0, 440}, {880, 90}}),
                   "C H O O S E  O N E", 58, FontStyle::Bold, UIKit::kWhite);
    UIKit::AddText(UIKit::Rect(scene, box, "Hint", {kMiddle, {0, 360}, {880, 60}}),
                   "Which challenge do you want to skip?", 40, FontStyle::Regular, UIKit::kCaption);
    for (int i = 0; i < 3; ++i) {
        // SkipChallengeFree gets the challenge counted from 1, while the text array is filled from
        // 0: the top button passes 1 and its text is at index 0.
        const int num = i + 1;
        auto& b =
            UIKit::MakeButton(scene, box, "SkipChallenge" + std::to_string(num),
                              {kMiddle, {0, 180.f - 230.f * static_cast<float>(i)}, {860, 200}},
                              {UIPictures::kButtonSecondary, "", 0, UIKit::kWhite},
                              {[m, num] { m->SkipChallengeFree(num); }});
        // The button's own label stays blank; the description goes in this larger text, 740 by 180
        // inside the 860 by 200 button.
        menu._skipChallengeFreeText[static_cast<size_t>(i)] = &UIKit::AddText(
            UIKit::Rect(scene, b.gameObject(), "Description", {kMiddle, {0, 0}, {740, 180}}), "",
            40, FontStyle::Regular, UIKit::kWhite, TextAnchor::MiddleCenter, true);
    }
    screen.SetActive(false);
    menu._skipChallengesFreeScreen = &screen;
    ui._menuShop = &menu;
}
