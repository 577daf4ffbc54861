/*
 * Copies CustomizationManager's current colours into the background's renderers, so it must be
 * called again whenever those colours change.
 */
#include "world/BackColorManager.h"

#include "engine/render/BackgroundGradient.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "progression/CustomizationManager.h"

void BackColorManager::ChangeBackgroundColors() {
    const CustomizationManager* cm = CustomizationManager::Instance();
    // Without a manager the old colours stay.
    if (!cm) return;
    if (_backGradient) {
        _backGradient->SetGradient(cm->CurrentBackGradient);
        _backGradient->RequestRefresh();
    }
    if (_splashFish) _splashFish->color = cm->CurrentLevelMainColor;
    auto paint = [](const std::vector<engine::SpriteRenderer*>& layer, engine::Color c) {
        // Null entries are skipped, and an empty layer is left alone.
        for (engine::SpriteRenderer* sr : layer)
            if (sr) sr->color = c;
    };
    paint(_backLayer1, cm->CurrentLevelMainColor);
    paint(_backLayer2, cm->CurrentBackLayer2Color);
    paint(_backLayer3, cm->CurrentBackLayer3Color);
    paint(_backLayer4, cm->CurrentBackLayer4Color);
}
