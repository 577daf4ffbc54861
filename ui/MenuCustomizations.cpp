/*
 * Builds three rows of entries (player colors, player trails, background colors), slides the menu
 * in and out and handles touches on the entries. Awake fills the rows from the
 * CustomizationManager; SlideIn then unlocks what the challenge level allows, puts each row's
 * selection frame on the current choice and scrolls to it. RowOf turns an item type into its row's
 * list and scene objects, so the methods named after one type only forward to a shared one. A
 * press on a locked entry shows the level it needs until the release; a release on an unlocked one
 * applies the choice.
 */
#include "ui/MenuCustomizations.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/ChallengeManager.h"
#include "services/AudioManager.h"
#include "ui/CustomizationItem.h"
#include "ui/UIManager.h"

namespace {
// Two positions closer than this are the same place (the selection frame is on the entry).
constexpr float kSamePlace = 1e-5f;
// The selected entry is shown this many entries from the row's left edge.
constexpr int kEntriesBeforeSelection = 2;

ChallengeType ChangeChallenge(ItemType type) {
    switch (type) {
        case ItemType::PLAYER_COLOR:
            return ChallengeType::CHANGE_PLANKTON_COLOR;
        case ItemType::PLAYER_TRAIL:
            return ChallengeType::CHANGE_PLANKTON_TRAIL;
        case ItemType::BACKGROUND_COLOR:
            return ChallengeType::CHANGE_BACK_COLOR;
    }
    return ChallengeType::CHANGE_PLANKTON_COLOR;
}
}  // namespace

int MenuCustomizations::CurrentChallengeLevel() {
    const ChallengeManager* cm = ChallengeManager::Instance();
    return cm ? cm->currentChallengeLevel : 1;
}

// Gathers the list and scene objects of one type. items points at the member list, so a push
// through the returned Row changes the real one; the other pointers may be null and are checked
// where they are used.
MenuCustomizations::Row MenuCustomizations::RowOf(ItemType type) {
    switch (type) {
        case ItemType::PLAYER_TRAIL:
            return {&playerTrails, playerTrailsRect, _playerTrailSelector, _playerTrailInfoPanel,
                    _playerTrailInfoPanelText};
        case ItemType::BACKGROUND_COLOR:
            return {&backgroundColors, backColorsRect, _backColorSelector, _backColorInfoPanel,
                    _backColorInfoPanelText};
        case ItemType::PLAYER_COLOR:
            break;
    }
    return {&playerColors, playerColorsRect, _playerColorSelector, _playerColorInfoPanel,
            _playerColorInfoPanelText};
}

void MenuCustomizations::Awake() {
    // Fill only appends, so the lists are emptied first; filling them again without this would
    // leave double entries.
    playerColors.clear();
    playerTrails.clear();
    backgroundColors.clear();
    FillUI();
}

void MenuCustomizations::FillUI() {
    for (ItemType t : {ItemType::PLAYER_COLOR, ItemType::PLAYER_TRAIL, ItemType::BACKGROUND_COLOR})
        Fill(t);
}

void MenuCustomizations::Fill(ItemType type) {
    const CustomizationManager* cm = CustomizationManager::Instance();
    const Row row = RowOf(type);
    if (!cm || !CustomizationItemTemplate || !row.selector) return;
    // New entries go under the parent of the row's selection frame, so a row without a frame, or a
    // frame without a parent, gets none.
    engine::Transform* parent = row.selector->transform().Parent();
    if (!parent) return;
    const int count = type == ItemType::PLAYER_COLOR   ? cm->GetPlayerColorsCount()
                      : type == ItemType::PLAYER_TRAIL ? cm->GetPlayerTrailCount()
                                                       : cm->GetBackColorsCount();
    for (int id = 0; id < count; ++id) {
        engine::GameObject& copy = scene().Spawn(*CustomizationItemTemplate, &parent->gameObject());
        // The numeric value of the type is an index here and an argument to SetRequiredLevel
        // below, so reordering ItemType affects both names and required levels.
        copy.SetName(kItemNames[static_cast<int>(type)] + std::to_string(id));
        copy.transform().SetLocalScale({1, 1, 1});
        if (auto* rt = copy.GetComponent<engine::ui::RectTransform>()) {
            // _startX is the running offset along the row: with an _itemWidth of 100, ids 0, 1 and
            // 2 are placed at 0, 100 and 200.
            rt->anchoredPosition = {static_cast<float>(_startX), 0};
            rt->sizeDelta.y = 0;
        }
        // Trails take plain white here; AddCustomizationItem gives them a sprite by their id.
        const engine::Color color = type == ItemType::PLAYER_COLOR       ? cm->GetPlayerColor(id)
                                    : type == ItemType::BACKGROUND_COLOR ? cm->GetBackColor(id)
                                                                         : engine::Color::White();
        if (auto* item = copy.GetComponent<CustomizationItem>())
            AddCustomizationItem(id, type, color, *item);
        _startX += _itemWidth;
    }
    // The copies went under the same parent, so the frame is moved after them in sibling order.
    row.selector->transform().SetAsLastSibling();
    // The three rows share this offset, so it goes back to 0 for the next one.
    _startX = 0;
}

void MenuCustomizations::AddCustomizationItem(int Id, ItemType type, engine::Color color,
                                              CustomizationItem& item) {
    item.Id = Id;
    item.RequiredChallengeLevel =
        CustomizationManager::SetRequiredLevel(Id, static_cast<int>(type));
    // The rows are built in Awake but the level can rise later, so entries start locked and
    // UnlockAll decides on each slide-in.
    item.IsUnlocked = false;
    item.Type = type;
    item.SetColor(color);
    if (type == ItemType::PLAYER_TRAIL) item.SetTrailSprite(Id);
    if (type == ItemType::BACKGROUND_COLOR && item.Texture && !backColorSwatch.empty())
        item.Texture->sprite = backColorSwatch;
    RowOf(type).items->push_back(&item);
}

void MenuCustomizations::SlideIn() {
    closing_ = false;
    if (_currentChallengeLevel)
        _currentChallengeLevel->text =
            "Current challenge level: " + std::to_string(CurrentChallengeLevel());
    for (ItemType t :
         {ItemType::PLAYER_COLOR, ItemType::PLAYER_TRAIL, ItemType::BACKGROUND_COLOR}) {
        const Row row = RowOf(t);
        if (!row.content) continue;
        // Makes the content as wide as its entries together: 12 entries of width 100 give 1200.
        row.content->sizeDelta = {
            static_cast<float>(_itemWidth * static_cast<int>(row.items->size())), 0};
    }
    UnlockAllPlayerColors();
    UnlockAllPlayerTrails();
    UnlockAllBackColors();
    // The frames are placed before the scrolling, which reads their positions; the other order
    // would scroll to the previous selection.
    if (const CustomizationManager* cm = CustomizationManager::Instance()) {
        SelectCurrentPlayerColor(cm->CurrentPlayerColorId);
        SelectCurrentPlayerTrail(cm->CurrentPlayerTrailId);
        SelectCurrentBackColor(cm->CurrentBackgroundColorId);
    }
    ScrollToSelectedPlayerColor();
    ScrollToSelectedPlayerTrail();
    ScrollToSelectedBackgroundColor();
    if (GameManager* gm = GameManager::Instance()) gm->PlayPlayerDashParticles();
    if (!_menuAnimator) return SlideInCompleted();
    _menuAnimator->Stop();
    if (!_menuAnimator->Play(_slideIn)) SlideInCompleted();
}

void MenuCustomizations::SlideOut() {
    // From here on HandleBack declines back presses, until SlideIn clears the flag.
    closing_ = true;
    if (GameManager* gm = GameManager::Instance()) gm->PlayPlayerIdleParticles();
    if (!_menuAnimator) return SlideOutCompleted();
    _menuAnimator->Stop();
    if (!_menuAnimator->Play(_slideOut)) SlideOutCompleted();
}

void MenuCustomizations::SlideInCompleted() {
    if (UIManager* ui = UIManager::Instance()) ui->MenuCustomizationsSlideInCompleted();
}

void MenuCustomizations::SlideOutCompleted() {
    if (UIManager* ui = UIManager::Instance()) ui->MenuCustomizationsSlideOutCompleted();
}

void MenuCustomizations::UnlockAll(ItemType type) {
    const int level = CurrentChallengeLevel();
    // The Row is a temporary, but items points at a member list, so the loop stays valid once the
    // Row is gone. A level equal to the requirement is enough, and entries already unlocked are
    // not unlocked again.
    for (CustomizationItem* item : *RowOf(type).items)
        if (item && level >= item->RequiredChallengeLevel && !item->IsUnlocked) item->Unlock();
}
void MenuCustomizations::UnlockAllPlayerColors() {
    UnlockAll(ItemType::PLAYER_COLOR);
}
void MenuCustomizations::UnlockAllPlayerTrails() {
    UnlockAll(ItemType::PLAYER_TRAIL);
}
void MenuCustomizations::UnlockAllBackColors() {
    UnlockAll(ItemType::BACKGROUND_COLOR);
}

void MenuCustomizations::Select(ItemType type, int id) {
    const Row row = RowOf(type);
    if (!row.selector) return;
    // An id that is not in the row leaves the frame where it was.
    for (CustomizationItem* item : *row.items)
        if (item && item->Id == id) {
            row.selector->anchoredPosition = item->GetPosition();
            return;
        }
}
void MenuCustomizations::SelectCurrentPlayerColor(int colorId) {
    Select(ItemType::PLAYER_COLOR, colorId);
}
void MenuCustomizations::SelectCurrentPlayerTrail(int trailId) {
    Select(ItemType::PLAYER_TRAIL, trailId);
}
void MenuCustomizations::SelectCurrentBackColor(int colorId) {
    Select(ItemType::BACKGROUND_COLOR, colorId);
}

void MenuCustomizations::ScrollToSelected(ItemType type) {
    const Row row = RowOf(type);
    if (!row.content || !row.selector) return;
    // Shifts the content so that two entries show before the selected one. With an _itemWidth of
    // 100, a frame at 500 gives x = 300 and the content goes to -300; a frame at 100 gives x =
    // -100, and the content goes to 0 so that no gap opens before the first entry.
    const float x =
        row.selector->anchoredPosition.x - static_cast<float>(kEntriesBeforeSelection * _itemWidth);
    row.content->anchoredPosition = {x < 0 ? 0.f : -x, row.content->anchoredPosition.y};
}
void MenuCustomizations::ScrollToSelectedPlayerColor() {
    ScrollToSelected(ItemType::PLAYER_COLOR);
}
void MenuCustomizations::ScrollToSelectedPlayerTrail() {
    ScrollToSelected(ItemType::PLAYER_TRAIL);
}
void MenuCustomizations::ScrollToSelectedBackgroundColor() {
    ScrollToSelected(ItemType::BACKGROUND_COLOR);
}

void MenuCustomizations::TouchDown(ItemType type, int id) {
    const Row row = RowOf(type);
    for (CustomizationItem* item : *row.items) {
        if (!item || item->Id != id) continue;
        // Only a locked entry reacts to the press: at level 4 an entry that needs 5 shows the
        // panel, at level 5 it does not.
        if (CurrentChallengeLevel() < item->RequiredChallengeLevel) {
            if (row.infoText)
                row.infoText->text = "Reach challenge level " +
                                     std::to_string(item->RequiredChallengeLevel) + " to unlock.";
            if (row.infoPanel) row.infoPanel->SetActive(true);
        }
        return;
    }
}
void MenuCustomizations::PlayerColorTouchDown(int colorId) {
    TouchDown(ItemType::PLAYER_COLOR, colorId);
}
void MenuCustomizations::PlayerTrailTouchDown(int trailId) {
    TouchDown(ItemType::PLAYER_TRAIL, trailId);
}
void MenuCustomizations::BackColorTouchDown(int colorId) {
    TouchDown(ItemType::BACKGROUND_COLOR, colorId);
}

void MenuCustomizations::TouchUp(ItemType type, int id) {
    const Row row = RowOf(type);
    CustomizationItem* item = nullptr;
    for (CustomizationItem* i : *row.items)
        if (i && i->Id == id) {
            item = i;
            break;
        }
    if (!item) return;
    // Releasing a locked entry closes the panel its press opened and changes nothing else.
    if (CurrentChallengeLevel() < item->RequiredChallengeLevel) {
        if (row.infoPanel) row.infoPanel->SetActive(false);
        return;
    }
    // The frame's position tells which entry is selected. A tap on the selected one stops here, so
    // it plays no sound and adds no challenge progress. The comparison allows a small distance
    // because the positions are floats.
    if (!row.selector ||
        (row.selector->anchoredPosition - item->GetPosition()).Length() < kSamePlace)
        return;
    row.selector->anchoredPosition = item->GetPosition();
    if (CustomizationManager* cm = CustomizationManager::Instance()) {
        switch (type) {
            case ItemType::PLAYER_COLOR:
                cm->ChangeColor(id);
                break;
            case ItemType::PLAYER_TRAIL:
                cm->ChangeTrail(id);
                break;
            case ItemType::BACKGROUND_COLOR:
                cm->ChangeBackgroundColors(id);
                break;
        }
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUISelectAudio();
    if (ChallengeManager* challenges = ChallengeManager::Instance())
        challenges->UpdateChallengeProgress(ChangeChallenge(type), 1);
}
void MenuCustomizations::PlayerColorTouchUp(int colorId) {
    TouchUp(ItemType::PLAYER_COLOR, colorId);
}
void MenuCustomizations::PlayerTrailTouchUp(int trailId) {
    TouchUp(ItemType::PLAYER_TRAIL, trailId);
}
void MenuCustomizations::BackColorTouchUp(int colorId) {
    TouchUp(ItemType::BACKGROUND_COLOR, colorId);
}

bool MenuCustomizations::HandleBack() {
    // A hidden menu, or one already sliding out, reports the press as not handled.
    if (closing_ || !gameObject().ActiveInHierarchy()) return false;
    if (UIManager* ui = UIManager::Instance()) ui->HideMenuCustomizations();
    return true;
}

void MenuCustomizations::HideInfoPanel(ItemType type) {
    // Closes the panel without going through TouchUp, so no entry gets selected.
    if (engine::GameObject* panel = RowOf(type).infoPanel) panel->SetActive(false);
}
