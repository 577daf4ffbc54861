#include "ui/BadgeHandler.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/BadgesManager.h"
#include "ui/BadgePictures.h"
#include "ui/GlossEffect.h"

namespace {

void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// Formats into the text's own storage, which it keeps from one update to the next.
[[gnu::format(printf, 2, 3)]] void Format(std::string& text, const char* format, ...) {
    char buffer[96];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // Room for the longest the first time, so that a longer text later does not allocate.
    if (text.capacity() < sizeof buffer) text.reserve(sizeof buffer);
    if (n >= 0) text.assign(buffer, static_cast<size_t>(std::min<int>(n, sizeof buffer - 1)));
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
    // Written in place: a dash or a score updates the badges, and a frame of play allocates
    // nothing once each text has grown to its length.
    if (currentTarget) Format(currentTarget->text, "%d/%d", shown.Current, shown.Target);
    if (rarity) Format(rarity->text, "%d/%d", shown.Rarity, rarities);
    if (texture) {
        BadgesManager::WritePicturePath(Badge{badgeType, shown.Rarity, 0, 0, false},
                                        texture->sprite);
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
        if (shown.MaxRarity)
            Format(infoProgress->text, "Every rarity earned: %d in all", shown.Current);
        else
            Format(infoProgress->text, "%d of %d for the next rarity", shown.Current, shown.Target);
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
