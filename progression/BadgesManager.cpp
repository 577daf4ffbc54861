#include "progression/BadgesManager.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/GameManager.h"
#include "progression/Counting.h"
#include "ui/UIManager.h"

namespace {

// The order of the badges in a new list (and of the badges menu).
constexpr BadgeType kBadgeOrder[] = {
    BadgeType::TOTALSCORE, BadgeType::TOTALTURTLES, BadgeType::GAMESPLAYED,
    BadgeType::DASH,       BadgeType::BOUNCE,       BadgeType::DEATH,
    BadgeType::TIMEPLAYED, BadgeType::TOTALDAYS,    BadgeType::SPONSOR,
};

}  // namespace

BadgesManager::BadgesManager() {
    // The total at which each rarity is earned, type by type (targets of rarities 0 to 4).
    struct Row {
        BadgeType type;
        int count;
        std::int32_t targets[5];
    };
    constexpr Row rows[] = {
        {BadgeType::TOTALSCORE, 5, {100, 500, 1000, 2000, 5000}},
        {BadgeType::TOTALTURTLES, 5, {25, 100, 200, 500, 1000}},
        {BadgeType::GAMESPLAYED, 5, {10, 50, 100, 200, 500}},
        {BadgeType::DASH, 5, {200, 1000, 2000, 4000, 10000}},
        {BadgeType::BOUNCE, 5, {100, 500, 1000, 2000, 5000}},
        {BadgeType::DEATH, 5, {10, 50, 100, 200, 500}},
        {BadgeType::TIMEPLAYED, 5, {10, 60, 120, 600, 1440}},
        {BadgeType::TOTALDAYS, 5, {3, 7, 10, 15, 30}},
        {BadgeType::SPONSOR, 3, {1, 2, 3, 0, 0}},
    };
    targetsPerRarity.reserve(43);
    for (const Row& r : rows)
        for (int i = 0; i < r.count; ++i) targetsPerRarity.emplace_back(r.type, i, r.targets[i]);
}

std::vector<Badge> BadgesManager::CreateEmptyBadges() const {
    std::vector<Badge> badges;
    badges.reserve(std::size(kBadgeOrder));
    for (BadgeType t : kBadgeOrder)
        badges.push_back(Badge{t, 0, 0, TargetFor(t, 0).value_or(0), false});
    return badges;
}

void BadgesManager::BadgeCurrentIncrement(BadgeType badgeType, int diff) {
    GameManager* gm = GameManager::Instance();
    if (!gm || badgeType == BadgeType::PREDATORS) return;
    Badge* badge = nullptr;
    for (Badge& b : gm->Badges)
        if (b.Type == badgeType) {
            badge = &b;
            break;
        }
    if (!badge) return;
    if (!badge->MaxRarity)
        SetNewTarget(*badge, diff);
    else if (badgeType != BadgeType::SPONSOR)
        badge->Current = nerivo::AddClamped(badge->Current, diff);  // totals keep counting
    if (UIManager* ui = UIManager::Instance()) ui->UpdateBadge(badgeType);
}

void BadgesManager::SetNewTarget(Badge& b, int diff) {
    if (b.Type == BadgeType::SPONSOR)
        SetNewTargetSponsor(b);
    else
        SetNewTargetCounted(b, diff);
}

void BadgesManager::SetNewTargetCounted(Badge& b, int diff) {
    if (b.Rarity <= 4) b.Current = nerivo::AddClamped(b.Current, diff);
    if (b.Rarity >= 5 || b.Current < b.Target) return;
    Announce(b.Type);
    ++b.Rarity;
    std::optional<std::int32_t> next = b.Rarity < 5 ? TargetFor(b.Type, b.Rarity) : std::nullopt;
    if (next)
        b.Target = *next;
    else
        b.MaxRarity = true;  // the last rarity (or a type the table does not know)
    // Saved after the step, so the file holds the rarity just earned.
    if (GameManager* gm = GameManager::Instance()) gm->SaveGameData();
}

void BadgesManager::SetNewTargetSponsor(Badge& b) {
    if (b.Rarity <= 2) b.Current = nerivo::AddClamped(b.Current, 1);
    // A stored total already past its target (a damaged file) still earns the step.
    if (b.Rarity >= 3 || b.Current < b.Target) return;
    Announce(b.Type);
    ++b.Rarity;
    std::optional<std::int32_t> next = b.Rarity < 3 ? TargetFor(b.Type, b.Rarity) : std::nullopt;
    if (next)
        b.Target = *next;
    else
        b.MaxRarity = true;
}

void BadgesManager::Announce(BadgeType type) const {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->ShowTopNotification(NotificationType::BADGE, kNewBadgeText);
    ui->ShowNewBadgeLabel(type);
}

std::optional<std::int32_t> BadgesManager::TargetFor(BadgeType type, std::int32_t rarity) const {
    for (const TargetPerRarity& t : targetsPerRarity)
        if (t.BadgeType == type && t.Rarity == rarity) return t.Target;
    return std::nullopt;
}

std::int32_t BadgesManager::LastRarity(BadgeType type) {
    return type == BadgeType::SPONSOR ? 3 : 5;
}

std::string BadgesManager::PicturePath(const Badge& badge) {
    std::string path;
    WritePicturePath(badge, path);
    return path;
}

void BadgesManager::WritePicturePath(const Badge& badge, std::string& out) {
    const char* base = "Textures/Badges/Turtle/turtleBadge";
    switch (badge.Type) {
        case BadgeType::TOTALSCORE:
            base = "Textures/Badges/Score/scoreBadge";
            break;
        case BadgeType::GAMESPLAYED:
            base = "Textures/Badges/Game/gameBadge";
            break;
        case BadgeType::TIMEPLAYED:
            base = "Textures/Badges/Time/timeBadge";
            break;
        case BadgeType::TOTALDAYS:
            base = "Textures/Badges/Calendar/calendarBadge";
            break;
        case BadgeType::BOUNCE:
            base = "Textures/Badges/Bounce/bounceBadge";
            break;
        case BadgeType::DASH:
            base = "Textures/Badges/Dash/dashBadge";
            break;
        case BadgeType::DEATH:
            base = "Textures/Badges/Death/deathBadge";
            break;
        case BadgeType::SPONSOR:
            base = "Textures/Badges/Money/moneyBadge";
            break;
        default:
            break;  // TOTALTURTLES and any other type
    }
    // Rarity 0 shows the first picture (darkened by the menu); a stored rarity out of range
    // shows the nearest picture that exists.
    std::int32_t n = std::clamp<std::int32_t>(badge.Rarity, 1, LastRarity(badge.Type));
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(n));
    // Assigned piece by piece into the string's own storage (kept when it is long enough).
    out.assign(base);
    out += number;
}
