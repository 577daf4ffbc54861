#include "ui/BadgeHandler.h"

#include <string>

#include "core/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BadgePictures.h"
#include "ui/GlossEffect.h"

namespace {

void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

const Badge* BadgeHandler::FindBadge() const {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    for (const Badge& b : gm->Badges)
        if (b.Type == badgeType) return &b;
    return nullptr;
}

void BadgeHandler::UpdateBadge() {
    const Badge* b = FindBadge();
    const Badge shown = b ? *b : Badge{badgeType, 0, 0, 0, false};
    const int rarities = badgeType == BadgeType::SPONSOR ? 3 : 5;
    if (currentTarget)
        currentTarget->text = std::to_string(shown.Current) + "/" + std::to_string(shown.Target);
    if (rarity) rarity->text = std::to_string(shown.Rarity) + "/" + std::to_string(rarities);
    if (texture) {
        texture->sprite = BadgePictures::PathFor(badgeType, shown.Rarity);
        texture->color =
            shown.Rarity == 0 ? engine::Color(0, 0, 0, kUnearnedAlpha) : engine::Color::White();
    }
    if (glossEffect) {
        if (shown.Rarity > kShineFromRarity - 1)
            glossEffect->Play();
        else
            glossEffect->SetOn(false);
    }
    if (infoProgress) {
        infoProgress->text =
            shown.MaxRarity ? "Every rarity earned: " + std::to_string(shown.Current) + " in all"
                            : std::to_string(shown.Current) + " of " +
                                  std::to_string(shown.Target) + " for the next rarity";
    }
}

void BadgeHandler::ShowNewBadgeLabel() {
    Show(newLabel, true);
}

void BadgeHandler::TouchDown() {
    Show(BadgeInfo, true);
    Show(newLabel, false);
}

void BadgeHandler::TouchUp() {
    Show(BadgeInfo, false);
}
