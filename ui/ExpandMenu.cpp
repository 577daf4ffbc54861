#include "ui/ExpandMenu.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/GameObject.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"

void ExpandMenu::Toggle() {
    if (isExpanded)
        Collapse();
    else
        Expand();
}

void ExpandMenu::Expand() {
    if (isExpanded) return;
    if (_expandMenuAnimator) _expandMenuAnimator->PlayQueued(kExpandClip);
    isExpanded = true;
    if (AudioManager* audio = AudioManager::Instance()) audio->UIClickAudio();
    if (UIManager* ui = UIManager::Instance()) ui->MainMenuHideExpandButtonAlertBadge();
}

void ExpandMenu::Collapse() {
    if (!isExpanded) return;
    isExpanded = false;
    if (AudioManager* audio = AudioManager::Instance()) audio->UICancelAudio();
    // Without the clip the fold-in is over at once.
    if (!_expandMenuAnimator || !_expandMenuAnimator->PlayQueued(kCollapseClip)) MenuCollapsed();
}

void ExpandMenu::MenuCollapsed() {
    if (UIManager* ui = UIManager::Instance()) ui->MainMenuShowAlertBadges();
}

void ExpandMenu::OnDisable() {
    // A fold-in cut short by leaving the menu must not leave the buttons out.
    if (!isExpanded && _group) _group->SetActive(false);
}
