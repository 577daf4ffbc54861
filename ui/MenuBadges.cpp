/*
 * Slides the badges panel in and out and passes redraw requests to its tiles. Each slide ends in
 * its completed handler, called directly when there is no animator or the clip does not play, so
 * the hub hears of the end either way.
 */
#include "ui/MenuBadges.h"

#include "engine/anim/ClipPlayer.h"
#include "ui/BadgeHandler.h"
#include "ui/UIManager.h"

void MenuBadges::BadgesSlideIn() {
    if (!_badgesAnimator) return SlideInCompleted();
    _badgesAnimator->Stop();
    if (!_badgesAnimator->Play(_slideIn)) SlideInCompleted();
}

void MenuBadges::BadgesSlideOut() {
    if (!_badgesAnimator) return SlideOutCompleted();
    _badgesAnimator->Stop();
    if (!_badgesAnimator->Play(_slideOut)) SlideOutCompleted();
}

void MenuBadges::SlideInCompleted() {
    if (UIManager* ui = UIManager::Instance()) ui->MenuBadgesSlideInCompleted();
}

void MenuBadges::SlideOutCompleted() {
    if (UIManager* ui = UIManager::Instance()) ui->MenuBadgesSlideOutCompleted();
}

// Null entries are skipped; a type without a tile gives null, which the callers treat as nothing
// to do.
BadgeHandler* MenuBadges::Tile(BadgeType type) const {
    for (BadgeHandler* b : badges)
        if (b && b->badgeType == type) return b;
    return nullptr;
}

void MenuBadges::UpdateBadge(BadgeType type) {
    if (BadgeHandler* b = Tile(type)) b->UpdateBadge();
}

void MenuBadges::ShowNewBadge(BadgeType type) {
    if (BadgeHandler* b = Tile(type)) b->ShowNewBadgeLabel();
}

void MenuBadges::UpdateAllBadges() {
    for (BadgeHandler* b : badges)
        if (b) b->UpdateBadge();
}
