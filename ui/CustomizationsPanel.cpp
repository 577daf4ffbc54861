/*
 * Builds the customizations menu in the scene and paints its pictures. Build defines the pictures,
 * creates the screen and its panel, adds MenuCustomizations, then makes an entry template and
 * three scrolling rows. Row returns pointers to the parts it made, and Build stores them in the
 * fields of the menu component. The back button and the pointer left in the hub tie the menu to
 * UIManager.
 */
#include "ui/CustomizationsPanel.h"

#include <array>
#include <functional>
#include <string>

#include "core/Managers.h"
#include "engine/math/Rect.h"
#include "engine/render/Canvas.h"
#include "engine/render/PictureLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "ui/CustomizationItem.h"
#include "ui/CustomizationItemButton.h"
#include "ui/MenuCustomizations.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UIPictures.h"

using engine::Canvas;
using engine::Color;
using engine::FontStyle;
using engine::GameObject;
using engine::ShapeStyle;
using engine::Vec2;

namespace {

constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr float kRowWidth = 840, kRowHeight = 170;
constexpr float kSwatchSize = 104;

// Returns a paint style for canvas shapes; UIKit::Fill, used below, is a different thing that
// makes a child object.
ShapeStyle Fill(Color c, float softness = 1.5f) {
    ShapeStyle s;
    s.fill = c;
    s.softness = softness;
    return s;
}

// Anchored at the left of its parent, as tall as it: how the rows' entries, selection frames
// and contents are placed (x from the left edge).
void LeftStretch(engine::ui::RectTransform& rt, float width) {
    // The anchors span the parent's full height, so a sizeDelta.y of 0 means the same height, 170
    // inside a row. With the pivot on the left edge, a new width grows to the right and leaves x
    // alone.
    rt.SetAnchors({0, 0}, {0, 1});
    rt.pivot = {0, 0.5f};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {width, 0};
}

// The entry template: a tile with the swatch and, until unlocked, a lock over a dimmed tile.
GameObject& ItemTemplate(engine::Scene& scene, int itemWidth) {
    GameObject& t = scene.CreateTemplate("CustomizationItemTemplate");
    LeftStretch(UIKit::Layout(t), static_cast<float>(itemWidth));
    UIKit::AddImage(t, CustomizationsPanel::kTile, UIKit::kWhite, true);
    GameObject& swatch =
        UIKit::Rect(scene, t, "Texture", {kMiddle, {0, 0}, {kSwatchSize, kSwatchSize}});
    auto& texture = UIKit::AddImage(swatch, CustomizationsPanel::kSwatch);
    texture.preserveAspect = true;
    // The dimming tile and the icon hang under one Lock object, so CustomizationItem::Unlock
    // clears both by switching that object off.
    GameObject& lock = UIKit::Fill(scene, t, "Lock");
    UIKit::AddImage(UIKit::Fill(scene, lock, "Dim"), CustomizationsPanel::kTile,
                    Color(0.02f, 0.06f, 0.12f, 0.72f));
    UIKit::AddImage(UIKit::Rect(scene, lock, "Icon", {kMiddle, {0, 0}, {72, 72}}),
                    UIPictures::kIconLock, UIKit::kCaption);
    auto& item = t.AddComponent<CustomizationItem>();
    item.Lock = &lock;
    item.Texture = &texture;
    item.Position = &UIKit::Layout(t);
    t.AddComponent<CustomizationItemButton>().item = &item;
    return t;
}

struct BuiltRow {
    engine::ui::RectTransform* content;
    engine::ui::RectTransform* selector;
    GameObject* hint;
    engine::ui::Text* hintText;
};

// One row: its caption, the scrolling strip (a masked viewport whose content holds the
// entries and the selection frame) and the unlock hint under it.
BuiltRow Row(engine::Scene& scene, GameObject& panel, const char* name, const char* caption,
             float y, int itemWidth) {
    // Everything is placed down from y. For y 520 the caption is centred at 520, the strip at 395
    // (480 down to 310) and the hint at 275 (305 down to 245), so the three do not overlap. Build
    // sets the rows 370 apart, which puts the next caption's top at 182.
    UIKit::AddText(UIKit::Rect(scene, panel, std::string(name) + "Caption",
                               {kMiddle, {0, y}, {kRowWidth, 64}}),
                   caption, 44, FontStyle::Regular, UIKit::kCaption);
    GameObject& view =
        UIKit::Rect(scene, panel, name, {kMiddle, {0, y - 125}, {kRowWidth, kRowHeight}});
    UIKit::AddImage(view, "", Color(0.f, 0.f, 0.f, 0.18f), true);  // the gaps take the finger too
    view.AddComponent<engine::ui::RectMask>();
    GameObject& content = UIKit::Rect(scene, view, "Content", {});
    // The width starts at 0 because no entry has been placed yet.
    LeftStretch(UIKit::Layout(content), 0);
    auto& scroll = view.AddComponent<engine::ui::ScrollView>();
    scroll.content = &UIKit::Layout(content);
    // The frame is a child of the content, so it scrolls along with the entries, and it gets the
    // entries' width.
    GameObject& frame = UIKit::Rect(scene, content, "Selector", {});
    LeftStretch(UIKit::Layout(frame), static_cast<float>(itemWidth));
    UIKit::AddImage(frame, CustomizationsPanel::kFrame, UIKit::kAmber);
    GameObject& hint = UIKit::Rect(scene, panel, std::string(name) + "Hint",
                                   {kMiddle, {0, y - 245}, {kRowWidth, 60}});
    auto& text = UIKit::AddText(hint, "", 38, FontStyle::Bold, UIKit::kAmber);
    hint.SetActive(false);
    return {&UIKit::Layout(content), &UIKit::Layout(frame), &hint, &text};
}

}  // namespace

void CustomizationsPanel::DefinePictures() {
    using engine::PictureLibrary;
    // kTile stands for all four pictures, which are defined together below.
    if (PictureLibrary::Has(kTile)) return;
    // A soft rounded tile, light so that a tint shows.
    PictureLibrary::Define(kTile, 128, 150, [](Canvas& c) {
        c.RoundedRect({{8, 8}, {120, 142}}, 20.f, Fill(Color(0.55f, 0.75f, 0.9f, 0.22f)));
    });
    // A colour swatch: a glowing round cell like the plankton.
    PictureLibrary::Define(kSwatch, 128, 128, [](Canvas& c) {
        // Everything is white and only the alpha varies, so the tint from
        // CustomizationItem::SetColor decides the hue.
        const Vec2 m = c.Center();
        c.Glow(m, 62.f, Color(1, 1, 1, 0.55f), 2.2f);
        ShapeStyle cell = Fill(Color(1, 1, 1, 1));
        cell.outlineWidth = 3.f;
        cell.outlineColor = Color(1, 1, 1, 0.6f);
        c.Circle(m, 36.f, cell);
        c.Ellipse(m + Vec2{-12, 14}, {10, 6}, Fill(Color(1, 1, 1, 0.9f)));
    });
    // A scheme swatch: a fish over a rounded patch of water, in the scheme's fish colour.
    PictureLibrary::Define(kSchemeSwatch, 128, 128, [](Canvas& c) {
        c.RoundedRect({{10, 10}, {118, 118}}, 24.f, Fill(Color(1, 1, 1, 0.35f)));
        c.Ellipse({70, 64}, {30, 20}, Fill(Color(1, 1, 1, 1)));
        // The first corner lies inside the body, whose left end is at x 70 - 30 = 40, so tail and
        // body join; the third, at x 30, makes the notch of the fork.
        const std::array<Vec2, 4> tail = {Vec2{44, 64}, {22, 84}, {30, 64}, {22, 44}};
        c.Polygon(tail, Fill(Color(1, 1, 1, 1)));
        // The eye is a hole erased through fish and water alike, so it stays clear under any tint.
        // The mode goes back to Over so that later painting adds again.
        c.SetMode(engine::PaintMode::Erase);
        c.Circle({86, 70}, 4.f, Fill(Color(1, 1, 1, 1)));
        c.SetMode(engine::PaintMode::Over);
    });
    // The selection frame: a bright rounded outline with a soft glow.
    PictureLibrary::Define(kFrame, 140, 170, [](Canvas& c) {
        // The fill is fully transparent so that the framed entry shows through; the margin of 12
        // leaves room for the glow of 8.
        ShapeStyle s = Fill(Color(1, 1, 1, 0));
        s.outlineWidth = 6.f;
        s.outlineColor = Color(1, 1, 1, 1);
        s.glowRadius = 8.f;
        s.glowColor = Color(1, 1, 1, 0.45f);
        c.RoundedRect({{12, 12}, {128, 158}}, 20.f, s);
    });
}

void CustomizationsPanel::Build(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    DefinePictures();
    GameObject& o = UIKit::Fill(scene, canvas, "MenuCustomizations");
    o.AddComponent<engine::ui::CanvasGroup>();
    // A clear image over the whole screen that takes the finger, so presses beside the panel do
    // not reach what lies behind.
    UIKit::AddImage(UIKit::Fill(scene, o, "Shade"), "", Color::Clear(), true);
    GameObject& panel = UIKit::Rect(scene, o, "Panel", {kMiddle, {0, 0}, {960, 1640}});
    UIKit::AddImage(panel, UIPictures::kPanel, UIKit::kWhite, true);

    // The component comes before the template and rows because its _itemWidth sizes the entries
    // and the selection frames alike.
    auto& menu = o.AddComponent<MenuCustomizations>();
    menu._menuAnimator =
        &UIKit::Clips(o, {MenuCustomizations::kSlideInClip, MenuCustomizations::kSlideOutClip});
    menu.CustomizationItemTemplate = &ItemTemplate(scene, menu._itemWidth);
    menu.backColorSwatch = kSchemeSwatch;

    UIKit::AddText(UIKit::Rect(scene, panel, "Title", {kMiddle, {0, 720}, {860, 100}}), "L O O K S",
                   62, FontStyle::Bold, UIKit::kWhite);
    menu._currentChallengeLevel =
        &UIKit::AddText(UIKit::Rect(scene, panel, "CurrentLevel", {kMiddle, {0, 630}, {860, 60}}),
                        "Current challenge level: 1", 40, FontStyle::Regular, UIKit::kCaption);

    const BuiltRow colours = Row(scene, panel, "ColorRow", "Plankton colour", 520, menu._itemWidth);
    menu.playerColorsRect = colours.content;
    menu._playerColorSelector = colours.selector;
    menu._playerColorInfoPanel = colours.hint;
    menu._playerColorInfoPanelText = colours.hintText;
    const BuiltRow trails = Row(scene, panel, "TrailRow", "Trail", 150, menu._itemWidth);
    menu.playerTrailsRect = trails.content;
    menu._playerTrailSelector = trails.selector;
    menu._playerTrailInfoPanel = trails.hint;
    menu._playerTrailInfoPanelText = trails.hintText;
    const BuiltRow schemes = Row(scene, panel, "SchemeRow", "Background", -220, menu._itemWidth);
    menu.backColorsRect = schemes.content;
    menu._backColorSelector = schemes.selector;
    menu._backColorInfoPanel = schemes.hint;
    menu._backColorInfoPanelText = schemes.hintText;

    UIKit::MakeButton(scene, panel, "CustomizationsBackButton", {kMiddle, {0, -670}, {720, 170}},
                      {UIPictures::kButtonPrimary, "B A C K", 58, UIKit::kInk},
                      {Hub(&UIManager::HideMenuCustomizations)});
    // The menu starts hidden; the hub still gets its pointer, since
    // CustomizationItem::ItemTouchCancel reaches the menu through it.
    o.SetActive(false);
    ui._menuCustomizations = &menu;
}
