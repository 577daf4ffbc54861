#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Graphic;
}  // namespace engine::ui

// Makes a button that is locked (not interactable) look and answer locked everywhere: its
// face is dimmed by the button itself, its icon and label fade, a padlock shows on it and its
// news mark is hidden; a tap on it gives a small sideways shake and the cancel sound. When the
// button becomes interactable, everything is as it was.
class LockedControl : public engine::Component,
                      public engine::ui::PointerHandler,
                      public engine::ui::Pressable {
public:
    NERIVO_COMPONENT(LockedControl)

    static constexpr float kFadedAlpha = 0.6f;  // icon and label of a locked button
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kShakeDistance = 14;  // layout units
    static constexpr float kShakeTurns = 3;      // back and forth in one shake

    // Adds the lock to a button: the padlock picture on its corner (or `padlock` when the
    // button has one already) and the fading of its "Icon" and "Label".
    static LockedControl& Attach(engine::Scene& scene, engine::ui::Button& button,
                                 engine::GameObject* padlock = nullptr);

    bool IsLocked() const;
    // Whether a shake is playing.
    bool IsShaking() const { return shakeLeft_ > 0; }

    engine::ui::Button* button = nullptr;
    engine::GameObject* padlock = nullptr;
    engine::GameObject* newsMark = nullptr;  // hidden while locked
    std::vector<engine::ui::Graphic*> faded;

    uint32_t HandledPointerEvents() const override;
    void OnPointerClick(const engine::ui::PointerEvent&) override;
    bool TakesInput() const override;
    void Awake() override;
    void LateUpdate() override;

    NERIVO_REFERENCES(button, padlock, newsMark, faded)

private:
    void Apply(bool locked);
    bool GroupsAllow() const;
    std::vector<float> alphas_;
    bool shown_ = false;  // the locked look is on
    bool applied_ = false;
    float shakeLeft_ = 0;
    engine::Vec2 home_{};
};
