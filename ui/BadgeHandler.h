#pragma once
#include "engine/scene/Component.h"
#include "progression/Badge.h"
#include "progression/BadgeType.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class GlossEffect;

// One tile of the badges menu: the badge's medal for its rarity (darkened while none is
// earned, shining from rarity 3), its rarity out of the rarities there are, its total against
// the next target, a "new" mark after a rarity is earned, and a detail panel while pressed.
class BadgeHandler : public engine::Component {
public:
    NERIVO_COMPONENT(BadgeHandler)

    // A medal not yet earned is black at this alpha.
    static constexpr float kUnearnedAlpha = 0.7f;
    // The shine plays from this rarity up.
    static constexpr int kShineFromRarity = 3;

    // Redraws the tile from the badge record.
    void UpdateBadge();
    // Shows the "new" mark.
    void ShowNewBadgeLabel();
    // The pointer goes down on the tile: the detail panel shows and the "new" mark goes.
    void TouchDown();
    // The pointer goes up: the detail panel hides.
    void TouchUp();
    // The tile's badge record in GameManager's list, or nullptr when there is none of its
    // type. Looked up each time, so a list loaded anew is never read through a stale pointer.
    const Badge* FindBadge() const;

    // Scene references.
    engine::GameObject* BadgeInfo = nullptr;
    engine::ui::Text* currentTarget = nullptr;
    engine::ui::Text* rarity = nullptr;
    engine::ui::Image* texture = nullptr;
    engine::GameObject* newLabel = nullptr;
    GlossEffect* glossEffect = nullptr;
    BadgeType badgeType = BadgeType::TOTALSCORE;
    // The detail panel's texts: the rarity earned and what the next one needs.
    engine::ui::Text* infoProgress = nullptr;

    NERIVO_REFERENCES(BadgeInfo, currentTarget, rarity, texture, newLabel, glossEffect,
                      infoProgress)
};
