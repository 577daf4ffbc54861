#include "progression/CustomizationManager.h"

#include <string>

#include "engine/scene/Log.h"

CustomizationManager::CustomizationManager() {
    // The default scheme: deep water, slate-teal rocks, coral starfish, green turtles.
    _backGradients = {engine::Gradient{{engine::Color::Hex(0x020b1f), 0.f},
                                       {engine::Color::Hex(0x06305a), 0.55f},
                                       {engine::Color::Hex(0x1b7fa6), 1.f}}};
    _levelMainColors = {engine::Color::Hex(0x2d6f86)};
    _backLayer2Colors = {engine::Color::Hex(0x164a66)};
    _backLayer3Colors = {engine::Color::Hex(0x0f3852)};
    _backLayer4Colors = {engine::Color::Hex(0x0a2940)};
    _fishColors = {engine::Color::Hex(0x9fd8ff)};
    _turtleColors = {engine::Color::Hex(0x86d96b)};
    _starfishColors = {engine::Color::Hex(0xff8a5c)};
}

void CustomizationManager::Awake() {
    Singleton::Awake();
    CopyScheme(0);
}

void CustomizationManager::ChangeColor(int i) {
    CurrentPlayerColorId = i;
}

void CustomizationManager::ChangeTrail(int i) {
    CurrentPlayerTrailId = i;
}

void CustomizationManager::ChangeBackgroundColors(int i) {
    if (i < 0 || i >= GetBackColorsCount()) {
        engine::Log::Write("[CustomizationManager] No background scheme " + std::to_string(i) +
                           "; using scheme 0.");
        i = 0;
    }
    CopyScheme(i);
    CurrentBackgroundColorId = i;
}

engine::Color CustomizationManager::GetBackColor(int id) const {
    if (id < 0 || id >= static_cast<int>(_fishColors.size())) return engine::Color::White();
    return _fishColors[static_cast<size_t>(id)];
}

void CustomizationManager::CopyScheme(int i) {
    auto at = [i](const auto& v) { return v[static_cast<size_t>(i)]; };
    if (i < 0 || i >= GetBackColorsCount()) return;
    CurrentBackGradient = at(_backGradients);
    CurrentLevelMainColor = at(_levelMainColors);
    CurrentBackLayer2Color = at(_backLayer2Colors);
    CurrentBackLayer3Color = at(_backLayer3Colors);
    CurrentBackLayer4Color = at(_backLayer4Colors);
    CurrentFishColor = at(_fishColors);
    CurrentTurtleColor = at(_turtleColors);
    CurrentStarFishColor = at(_starfishColors);
}
