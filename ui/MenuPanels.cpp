#include "ui/MenuPanels.h"

#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "ui/MenuChallenges.h"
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

constexpr Vec2 kMiddle{0.5f, 0.5f};

std::function<void()> Hub(void (UIManager::*op)()) {
    return [op] {
        if (UIManager* ui = UIManager::Instance()) (ui->*op)();
    };
}

// A menu's full-screen object: a clear shade that holds back taps meant for what lies
// below, and its panel (moved by the slide clips), hidden until opened.
GameObject& MenuRoot(engine::Scene& scene, GameObject& canvas, const char* name, Vec2 panelSize,
                     GameObject*& panel) {
    GameObject& o = UIKit::Fill(scene, canvas, name);
    o.AddComponent<engine::ui::CanvasGroup>();
    UIKit::AddImage(UIKit::Fill(scene, o, "Shade"), "", Color::Clear(), true);
    panel = &UIKit::Rect(scene, o, "Panel", {kMiddle, {0, 0}, panelSize});
    UIKit::AddImage(*panel, UIPictures::kPanel, UIKit::kWhite, true);
    o.SetActive(false);
    return o;
}

engine::ui::Text& Title(engine::Scene& scene, GameObject& panel, const char* text, float y) {
    return UIKit::AddText(UIKit::Rect(scene, panel, "Title", {kMiddle, {0, y}, {860, 100}}), text,
                          62, FontStyle::Bold, UIKit::kWhite);
}

// A burst of sparks and bubbles rising from the challenge level as it goes up.
engine::ParticleSystem& LevelUpBurst(engine::Scene& scene, engine::ui::RectTransform& at) {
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
    ps.simulationSpace = engine::ParticleSystem::Space::World;
    ps.colorOverLifetimeEnabled = true;
    ps.sortingOrder = 60;
    o.AddComponent<UIWorldAnchor>().target = &at;
    return ps;
}

}  // namespace

void MenuPanels::Build(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    BuildChallenges(scene, canvas, ui);
}

void MenuPanels::BuildChallenges(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    GameObject* panel = nullptr;
    GameObject& o = MenuRoot(scene, canvas, "MenuChallenges", {960, 1360}, panel);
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
    menu._newCustomizationsInfo = &UIKit::AddText(notice, "New looks unlocked!",
                                                  40, FontStyle::Bold, UIKit::kAmber);
    menu._newCustomizationsInfo->color = UIKit::kAmber.WithAlpha(0);

    GameObject& rows = UIKit::Rect(scene, *panel, "Rows", {kMiddle, {0, 0}, {960, 800}});
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<size_t>(i);
        GameObject& slot =
            UIKit::Rect(scene, rows, "Challenge" + std::to_string(i + 1),
                        {kMiddle, {0, 240.f - 230.f * static_cast<float>(i)}, {860, 200}});
        GameObject& row = UIKit::Rect(scene, slot, "Row", {kMiddle, {0, 0}, {860, 200}});
        menu._challengeRects[k] = &UIKit::Layout(row);
        menu._challengeBacks[k] = &UIKit::AddImage(row, UIPictures::kRow, menu._inProgressColor);
        menu._challengeDescriptions[k] = &UIKit::AddText(
            UIKit::Rect(scene, row, "Description", {kMiddle, {-55, 0}, {690, 180}}), "", 40,
            FontStyle::Regular, UIKit::kWhite, TextAnchor::MiddleLeft, true);
        GameObject& check = UIKit::Rect(scene, row, "Check", {{1, 0.5f}, {-75, 0}, {90, 90}});
        UIKit::AddImage(check, UIPictures::kIconCheck, Color::Hex(0x8ff0b4));
        check.SetActive(false);
        menu._challengeChecks[k] = &check;
    }

    auto& button = UIKit::MakeButton(
        scene, *panel, "ChallengesCollectButton", {kMiddle, {0, -540}, {720, 190}},
        {UIPictures::kButtonPrimary, MenuChallenges::kCloseLabel, 58, UIKit::kInk},
        {Hub(&UIManager::CollectOrCloseChallengeMenu)});
    menu._btnText = button.gameObject().Find("Label")->GetComponent<engine::ui::Text>();
    ui._menuChallenges = &menu;
}
