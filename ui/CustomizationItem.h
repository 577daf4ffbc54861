#pragma once
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "progression/CustomizationManager.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

// One entry of the customizations menu: a swatch (a colour, a trail's preview, a scheme's
// colour) with a lock over it until the player's challenge level reaches the entry.
class CustomizationItem : public engine::Component {
public:
    NERIVO_COMPONENT(CustomizationItem)

    engine::GameObject* Lock = nullptr;
    engine::ui::Image* Texture = nullptr;
    engine::ui::RectTransform* Position = nullptr;
    std::int32_t Id = 0;
    std::int32_t RequiredChallengeLevel = 0;
    bool IsUnlocked = false;
    ItemType Type = ItemType::PLAYER_COLOR;

    // Unlocked for good: the lock goes.
    void Unlock();
    // Where the entry sits in its row (its anchored position).
    engine::Vec2 GetPosition() const;
    // Tints the swatch.
    void SetColor(engine::Color color);
    // The swatch shows the trail's preview picture.
    void SetTrailSprite(int id);
    // A press on / the release of the entry, reported to the menu through the hub.
    void ItemTouchDown();
    void ItemTouchUp();
    // A press that became a scroll of the row: no pick, the unlock hint goes.
    void ItemTouchCancel();

    NERIVO_REFERENCES(Lock, Texture, Position)
};
