/*
 * Passes the player's choice of mode to GameManager, plays the select sound and repaints the two
 * buttons. The faces are always derived from GameManager's state, also on enable, so a mode
 * changed elsewhere shows when the menu returns.
 */
#include "ui/ModeSelect.h"

#include "core/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/AudioManager.h"

namespace {
void SetFace(engine::ui::Button* b, const std::string& sprite) {
    // A button not linked yet is skipped, so Refresh can run early.
    if (!b) return;
    if (auto* img = b->gameObject().GetComponent<engine::ui::Image>()) img->sprite = sprite;
}
}  // namespace

void ModeSelect::ChooseEndless() {
    if (GameManager* gm = GameManager::Instance()) gm->SetGameModeToEndless();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUISelectAudio();
    Refresh();
}

void ModeSelect::ChooseGateRun() {
    if (GameManager* gm = GameManager::Instance()) gm->SetGameModeToGateRun();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUISelectAudio();
    Refresh();
}

void ModeSelect::Refresh() {
    GameManager* gm = GameManager::Instance();
    // Endless is the default when there is no GameManager.
    const bool endless = !gm || gm->isPlayingEndless;
    SetFace(_endlessButton, endless ? _selectedFace : _normalFace);
    SetFace(_gateRunButton, endless ? _normalFace : _selectedFace);
}

void ModeSelect::OnEnable() {
    Refresh();
}
