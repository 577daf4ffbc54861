/*
 * Runs the pause overlay's fades, its three challenge lines and the question asked before leaving
 * for the main menu. A fade-out ends in FadeOutCompleted, which hands control to UIManager. The
 * dialog's answer comes back through a subscription keyed by this component.
 */
#include "ui/PauseMenu.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/ChallengeManager.h"
#include "ui/ConfirmationDialog.h"
#include "ui/UIManager.h"

void PauseMenu::Awake() {
    // A dialog wired beforehand is kept; UIManager's is only the fallback.
    if (!dialog)
        if (UIManager* ui = UIManager::Instance()) dialog = ui->_confirmDialog;
}

void PauseMenu::FadeIn() {
    if (_anim) _anim->Play(_fadeIn);
}

void PauseMenu::FadeOut() {
    // When Play returns false no clip will raise the end event, so the end is reported at once;
    // otherwise UIManager would never hear of it.
    if (!_anim || !_anim->Play(_fadeOut)) FadeOutCompleted();
}

void PauseMenu::FadeOutCompleted() {
    if (UIManager* ui = UIManager::Instance()) ui->PauseMenuFadeOutCompleted();
}

void PauseMenu::UpdateChallenges() {
    ChallengeManager* cm = ChallengeManager::Instance();
    if (!cm) return;
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<size_t>(i);
        cm->UpdateChallengeUI(_challengeDescriptions[k], _challengeChecks[k], _challengeBacks[k],
                              _completedColor, _inProgressColor, i);
    }
}

void PauseMenu::ShowConfirmationDialog() {
    // The overlay takes the answer from the moment it asks, even while it still fades in.
    SubscribeToConfirmEvent();
    if (UIManager* ui = UIManager::Instance()) ui->ShowConfirmationDialog(kConfirmText);
}

void PauseMenu::SubscribeToConfirmEvent() {
    if (!dialog) return;
    // The callback keeps a raw pointer to this component, and the same pointer is the key that
    // Unsubscribe removes it by.
    dialog->Subscribe(this, [this](int32_t result) { ConfirmBackToMenu(result); });
    engine::Log::Write("Subscribed.");
}

void PauseMenu::UnsubscribeToConfirmEvent() {
    if (!dialog) return;
    dialog->Unsubscribe(this);
    engine::Log::Write("Unsubscribed.");
}

void PauseMenu::ConfirmBackToMenu(int32_t result) {
    UIManager* ui = UIManager::Instance();
    if (result == ConfirmationDialog::kYes) {
        if (ui) ui->BlackScreenFadeIn();
        if (ui) ui->HideConfirmationDialog();
        if (ChallengeManager* cm = ChallengeManager::Instance()) cm->ResetOneRunProgress();
        return;
    }
    if (ui) ui->HideConfirmationDialog();
}
