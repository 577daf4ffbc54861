/*
 * Builds the objects of the menus in code: a builder creates or takes a game object, adds the
 * component it is for and returns a reference, so the caller can go on adjusting it. MakeButton is
 * put together from Rect, AddImage and AddText and then moves its children through Layout. Clips
 * and StateMachine look names up in the game's clip library and log a missing one instead of
 * failing.
 */
#include "ui/UIKit.h"

#include "core/GameContent.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIPictures.h"

using engine::GameObject;
using engine::Vec2;

GameObject& UIKit::Rect(engine::Scene& scene, GameObject& parent, std::string_view name,
                        const Place& place) {
    GameObject& o = scene.CreateObject(name, &parent);
    auto& rt = o.AddComponent<engine::ui::RectTransform>();
    // With both anchors on one point, sizeDelta is the size itself, whatever the size of the
    // parent.
    rt.SetAnchors(place.anchor, place.anchor);
    rt.anchoredPosition = place.position;
    rt.sizeDelta = place.size;
    return o;
}

engine::ui::RectTransform& UIKit::Layout(GameObject& o) {
    if (auto* rt = o.GetComponent<engine::ui::RectTransform>()) return *rt;
    return o.AddComponent<engine::ui::RectTransform>();
}

GameObject& UIKit::Fill(engine::Scene& scene, GameObject& parent, std::string_view name) {
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<engine::ui::RectTransform>().Stretch();
    return o;
}

engine::ui::Image& UIKit::AddImage(GameObject& o, std::string_view sprite, engine::Color color,
                                   bool catchesPointer) {
    auto& img = o.AddComponent<engine::ui::Image>();
    img.sprite = sprite;
    img.color = color;
    img.raycastTarget = catchesPointer;
    return img;
}

engine::ui::Text& UIKit::AddText(GameObject& o, std::string_view text, float size,
                                 engine::FontStyle style, engine::Color color,
                                 engine::ui::TextAnchor alignment, bool wrap) {
    auto& t = o.AddComponent<engine::ui::Text>();
    t.text = text;
    t.fontSize = size;
    t.fontStyle = style;
    t.color = color;
    t.alignment = alignment;
    t.wrap = wrap;
    return t;
}

engine::ui::Button& UIKit::MakeButton(engine::Scene& scene, GameObject& parent,
                                      std::string_view name, const Place& place,
                                      const ButtonLook& look,
                                      std::initializer_list<std::function<void()>> onClick) {
    GameObject& o = Rect(scene, parent, name, place);
    // The face catches the pointer for the whole button; the icon keeps the default of not
    // catching it.
    AddImage(o, look.face, kWhite, true);
    auto& button = o.AddComponent<engine::ui::Button>();
    for (const auto& f : onClick) button.onClick.push_back(f);
    const bool hasIcon = !look.icon.empty();
    const bool hasLabel = !look.label.empty();
    GameObject* label = nullptr;
    engine::ui::Text* text = nullptr;
    if (hasLabel) {
        // The label starts centred and as large as the button, which is already its final place
        // when there is no icon.
        label = &Rect(scene, o, "Label", {{0.5f, 0.5f}, {0, 0}, place.size});
        text =
            &AddText(*label, look.label, look.labelSize, engine::FontStyle::Bold, look.labelColor);
    }
    if (!hasIcon) return button;
    GameObject& icon =
        Rect(scene, o, "Icon", {{0.5f, 0.5f}, {0, 0}, {look.iconSize, look.iconSize}});
    AddImage(icon, look.icon, look.iconColor);
    if (!text) return button;
    // Icon and label side by side, centred together; a label too long for the button shrinks.
    const float gap = look.iconSize * 0.25f;
    // Example: a 400 x 100 button with an 80 icon has a gap of 20 and room for 400 - 50 - 80 - 20
    // = 250. A label 300 wide at size 48 shrinks to size 40 and width 250. The group is then 350
    // wide and starts at -175, which puts the icon's centre at -135 and the label's at 50.
    const float room = place.size.x - place.size.y * 0.5f - look.iconSize - gap;
    float width = text->MeasureWidth(look.label);
    // The test for a width above 0 keeps an empty measure out of the division when room is
    // negative.
    if (width > room && width > 0) {
        text->fontSize *= room / width;
        width = room;
    }
    const float group = look.iconSize + gap + width;
    const float left = -group * 0.5f;
    Layout(icon).anchoredPosition = {left + look.iconSize * 0.5f, 0};
    engine::ui::RectTransform& rt = Layout(*label);
    rt.anchoredPosition = {left + look.iconSize + gap + width * 0.5f, 0};
    rt.sizeDelta = {width + 4, place.size.y};
    return button;
}

GameObject& UIKit::AlertMarker(engine::Scene& scene, GameObject& control) {
    // The marker has to be a child of the control: UIManager's Unlocked looks for the button on
    // the mark's parent.
    GameObject& dot = Rect(scene, control, "Alert", {{0.85f, 0.85f}, {0, 0}, {52, 52}});
    AddImage(dot, UIPictures::kAlertDot);
    dot.SetActive(false);
    return dot;
}

engine::ClipPlayer& UIKit::Clips(GameObject& o, std::initializer_list<const char*> names) {
    auto& player = o.AddComponent<engine::ClipPlayer>();
    for (const char* n : names) {
        // A missing name is skipped, so the remaining clips still load.
        if (auto clip = GameContent::Clips().Clip(n))
            player.AddClip(clip);
        else
            engine::Log::Write(std::string("[UI] missing clip ") + n);
    }
    return player;
}

engine::Animator& UIKit::StateMachine(GameObject& o, std::string_view controller) {
    auto& anim = o.AddComponent<engine::Animator>();
    // UIManager::HasOverlay treats an animator without a controller as absent and takes the direct
    // path.
    if (auto c = GameContent::Clips().Controller(controller))
        anim.SetController(c);
    else
        engine::Log::Write("[UI] missing state machine " + std::string(controller));
    return anim;
}
