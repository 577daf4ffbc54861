/*
 * Runs the shop panel: its slides, skipping all challenges at once and the daily free skip. The
 * free skip goes from the item to the skip screen and then to SkipChallengeFree, which spends it,
 * saves and refreshes the button. Challenge, badge and day state live in the managers; this
 * component holds only scene references, and each is checked for null before use.
 */
#include "ui/MenuShop.h"

#include "core/GameManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/BadgesManager.h"
#include "progression/ChallengeManager.h"
#include "ui/UIManager.h"

void MenuShop::ShopSlideIn() {
    UpdateFreeChallengeSkipItemButton();
    // Without a player, or when the clip cannot start, the end is reported at once, so the hub is
    // not left waiting for a clip event.
    if (!_shopAnimator) return SlideInCompleted();
    _shopAnimator->Stop();
    if (!_shopAnimator->Play(_slideIn)) SlideInCompleted();
}

void MenuShop::ShopSlideOut() {
    if (!_shopAnimator) return SlideOutCompleted();
    _shopAnimator->Stop();
    if (!_shopAnimator->Play(_slideOut)) SlideOutCompleted();
}

void MenuShop::SlideInCompleted() {
    if (UIManager* ui = UIManager::Instance()) ui->MenuShopSlideInCompleted();
}

void MenuShop::SlideOutCompleted() {
    if (UIManager* ui = UIManager::Instance()) ui->MenuShopSlideOutCompleted();
}

void MenuShop::SkipAllChallenges() {
    ChallengeManager* cm = ChallengeManager::Instance();
    if (!cm) return;
    // One completed challenge blocks the whole action before any row is touched.
    if (cm->AnyCompleted()) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowNotificationDialog(kCollectFirst);
        return;
    }
    // Rows count from 1 here, while activeChallenges is indexed from 0.
    for (int row = 1; row <= 3; ++row) cm->SkipChallenge(row);
    if (BadgesManager* bm = BadgesManager::Instance())
        bm->BadgeCurrentIncrement(BadgeType::SPONSOR, 1);
}

void MenuShop::UpdateFreeChallengeSkipItemButton() {
    GameManager* gm = GameManager::Instance();
    // A missing GameManager counts as no skip left.
    const bool available = gm && gm->canVideoSkipChallenge;
    if (_watchAdFreeSkipBtn) _watchAdFreeSkipBtn->interactable = available;
    if (_watchAdFreeSkipText) _watchAdFreeSkipText->text = available ? kWatchAd : kTryTomorrow;
}

void MenuShop::ShowFreeChallengeSkipItem() {
    if (_freeSkipChallengeItem) _freeSkipChallengeItem->SetActive(true);
}

void MenuShop::ShowSkipChallengesScreen() {
    ChallengeManager* cm = ChallengeManager::Instance();
    // A line without a matching challenge is blanked, so no text from an earlier opening remains.
    for (size_t i = 0; i < _skipChallengeFreeText.size(); ++i)
        if (_skipChallengeFreeText[i])
            _skipChallengeFreeText[i]->text =
                cm && i < cm->activeChallenges.size() ? cm->activeChallenges[i].Description : "";
    if (_skipChallengesFreeScreen) _skipChallengesFreeScreen->SetActive(true);
}

void MenuShop::SkipChallengeFree(int challengeNum) {
    // Any other number leaves the screen open and the day's skip unspent.
    if (challengeNum < 1 || challengeNum > 3) return;
    if (ChallengeManager* cm = ChallengeManager::Instance()) cm->SkipChallenge(challengeNum);
    if (_skipChallengesFreeScreen) _skipChallengesFreeScreen->SetActive(false);
    if (GameManager* gm = GameManager::Instance()) {
        gm->SkipChallengeVideoUsed();
        // The day's skip is spent now: a game closed before the shop must not give it again.
        gm->SaveGameData();
    }
    // Comes after the skip is marked as used, so the button reads the new state.
    UpdateFreeChallengeSkipItemButton();
}
