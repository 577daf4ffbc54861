/*
 * Holds one menu entry's state and passes its touches on by kind. A press or release goes to the
 * hub method for the entry's Type, carrying its Id, while a cancelled press goes straight to the
 * customizations menu. With no hub, touches have no effect.
 */
#include "ui/CustomizationItem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/MenuCustomizations.h"
#include "ui/UIManager.h"

void CustomizationItem::Unlock() {
    IsUnlocked = true;
    // The flag above is set even when there is no Lock object to hide.
    if (Lock) Lock->SetActive(false);
}

engine::Vec2 CustomizationItem::GetPosition() const {
    return Position ? Position->anchoredPosition : engine::Vec2{};
}

void CustomizationItem::SetColor(engine::Color color) {
    if (Texture) Texture->color = color;
}

void CustomizationItem::SetTrailSprite(int id) {
    if (!Texture) return;
    // Without a manager the swatch keeps the sprite it had.
    if (const CustomizationManager* cm = CustomizationManager::Instance())
        Texture->sprite = cm->GetPlayerTrailSprite(id);
}

void CustomizationItem::ItemTouchDown() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    switch (Type) {
        case ItemType::PLAYER_COLOR:
            ui->PlayerColorTouchDown(Id);
            break;
        case ItemType::PLAYER_TRAIL:
            ui->PlayerTrailTouchDown(Id);
            break;
        case ItemType::BACKGROUND_COLOR:
            ui->BackColorTouchDown(Id);
            break;
    }
}

void CustomizationItem::ItemTouchUp() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    switch (Type) {
        case ItemType::PLAYER_COLOR:
            ui->PlayerColorTouchUp(Id);
            break;
        case ItemType::PLAYER_TRAIL:
            ui->PlayerTrailTouchUp(Id);
            break;
        case ItemType::BACKGROUND_COLOR:
            ui->BackColorTouchUp(Id);
            break;
    }
}

void CustomizationItem::ItemTouchCancel() {
    UIManager* ui = UIManager::Instance();
    // No touch-up method is called here, so the entry is not picked; Type tells the menu which
    // kind of hint to hide.
    if (ui && ui->_menuCustomizations) ui->_menuCustomizations->HideInfoPanel(Type);
}
