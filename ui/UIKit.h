#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"

namespace engine {
class Scene;
class GameObject;
class ClipPlayer;
class Animator;
}  // namespace engine
namespace engine::ui {
class Image;
class Button;
class RectTransform;
}  // namespace engine::ui

// Small builders for the screens: rectangles, images, texts, buttons, and the clip players
// and animators filled from the game's clip library. Sizes are canvas units of the
// 1080 x 1920 reference layout.
class UIKit {
public:
    // The colours of the menus' texts.
    static constexpr engine::Color kWhite = engine::Color::Hex(0xffffff);
    static constexpr engine::Color kCaption = engine::Color::Hex(0xc4f1ff);
    static constexpr engine::Color kAccent = engine::Color::Hex(0x5fe3e8);
    static constexpr engine::Color kAmber = engine::Color::Hex(0xffc76b);
    static constexpr engine::Color kInk = engine::Color::Hex(0x0b2545);

    // Where a rectangle sits in its parent.
    struct Place {
        engine::Vec2 anchor{0.5f, 0.5f};  // both anchors at one point of the parent
        engine::Vec2 position{};          // from the anchor
        engine::Vec2 size{100, 100};
    };
    // A button: its face, size, label and optional icon (left of the label, or alone).
    struct ButtonLook {
        std::string face;
        std::string label;
        float labelSize = 48;
        engine::Color labelColor = kWhite;
        std::string icon;
        engine::Color iconColor = kWhite;
        float iconSize = 80;
    };

    // A UI object with a rectangle.
    static engine::GameObject& Rect(engine::Scene& scene, engine::GameObject& parent,
                                    std::string_view name, const Place& place);
    // The rectangle of a UI object (one is added when it has none).
    static engine::ui::RectTransform& Layout(engine::GameObject& o);
    // A UI object stretched over its parent.
    static engine::GameObject& Fill(engine::Scene& scene, engine::GameObject& parent,
                                    std::string_view name);
    // An image on an object; decoration does not catch the pointer.
    static engine::ui::Image& AddImage(engine::GameObject& o, std::string_view sprite,
                                       engine::Color color = kWhite, bool catchesPointer = false);
    // A text on an object.
    static engine::ui::Text& AddText(
        engine::GameObject& o, std::string_view text, float size,
        engine::FontStyle style = engine::FontStyle::Regular, engine::Color color = kWhite,
        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter, bool wrap = false);
    // A button object with its face, label ("Label") and icon ("Icon") children.
    static engine::ui::Button& MakeButton(engine::Scene& scene, engine::GameObject& parent,
                                          std::string_view name, const Place& place,
                                          const ButtonLook& look,
                                          std::initializer_list<std::function<void()>> onClick);
    // A small red marker on a control's corner, hidden at first.
    static engine::GameObject& AlertMarker(engine::Scene& scene, engine::GameObject& control);
    // A clip player holding the named clips of the game's library.
    static engine::ClipPlayer& Clips(engine::GameObject& o,
                                     std::initializer_list<const char*> names);
    // An animator using the named state machine of the game's library.
    static engine::Animator& StateMachine(engine::GameObject& o, std::string_view controller);
};
