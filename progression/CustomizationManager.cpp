/*
 * Turns a chosen entry id into what the scene shows: gradients and materials go straight to the
 * particle systems and the aiming line, while a background scheme is copied into the Current
 * fields. Entries are read through catalogue_, which points at the built-in set until one that
 * passes its Check is given. SetCatalogue has to come before Awake, because Awake fills
 * RequiredLevels from the catalogue's counts and copies scheme 0. The Change methods pass their id
 * through Checked before they index an array or store the choice.
 */
#include "progression/CustomizationManager.h"

#include <string>

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Log.h"
#include "world/BackColorManager.h"
#include "world/FishManager.h"

namespace {
// The first entries of every catalogue are free from the start.
constexpr int kFreeEntries = 2;
// With these numbers the catalogues take turns: entry 2 needs level 2 as a colour (6 * 2 - 10), 4
// as a trail and 6 as a scheme, and entry 3 goes on with 8, 10 and 12. Changing one offset alone
// breaks the even spacing.
constexpr int kLevelsPerEntry = 6;
constexpr int kColourOffset = 10, kTrailOffset = 8, kSchemeOffset = 6;
}  // namespace

namespace {
// The local static is built on the first call and keeps its address until the program ends, so
// catalogue_ can point at it without owning it.
const CustomizationCatalogue& BuiltIn() {
    static const CustomizationCatalogue fallback = CustomizationCatalogue::Fallback();
    return fallback;
}
}  // namespace

CustomizationManager::CustomizationManager() : catalogue_(&BuiltIn()) {}

void CustomizationManager::SetCatalogue(const CustomizationCatalogue& c) {
    std::string error;
    // A refused catalogue also replaces one accepted earlier, since the pointer goes back to the
    // built-in set.
    if (!c.Check("the catalogues", error)) {
        engine::Log::Write("[CustomizationManager] " + error + "; using the built-in entries.");
        catalogue_ = &BuiltIn();
        return;
    }
    catalogue_ = &c;
}

void CustomizationManager::Awake() {
    Singleton::Awake();
    // Without this a second Awake would append the whole list again.
    RequiredLevels.clear();
    // The order must follow the ItemType values, because the loop index is passed on as the type.
    // With 5 colours and 4 trails, trail 1 lands at index 5 + 1 = 6 and scheme 0 at index 9.
    const int counts[] = {GetPlayerColorsCount(), GetPlayerTrailCount(), GetBackColorsCount()};
    for (int type = 0; type < 3; ++type)
        for (int id = 0; id < counts[type]; ++id)
            RequiredLevels.push_back(SetRequiredLevel(id, type));
    CopyScheme(0);
}

int CustomizationManager::SetRequiredLevel(int Id, int type) {
    if (Id < kFreeEntries) return 0;
    switch (static_cast<ItemType>(type)) {
        case ItemType::PLAYER_COLOR:
            return kLevelsPerEntry * Id - kColourOffset;
        case ItemType::PLAYER_TRAIL:
            return kLevelsPerEntry * Id - kTrailOffset;
        case ItemType::BACKGROUND_COLOR:
            return kLevelsPerEntry * Id - kSchemeOffset;
    }
    return 0;
}

int CustomizationManager::Checked(int i, int count, const char* what) {
    if (i >= 0 && i < count) return i;
    engine::Log::Write(std::string("[CustomizationManager] No ") + what + " " + std::to_string(i) +
                       " (the catalogue has " + std::to_string(count) + "); using " + what + " 0.");
    return 0;
}

void CustomizationManager::ChangeColor(int i) {
    i = Checked(i, GetPlayerColorsCount(), "plankton colour");
    const auto at = static_cast<size_t>(i);
    const CustomizationCatalogue& c = *catalogue_;
    for (engine::ParticleSystem* ps : {_glow, _trailAlpha, _trailAdd})
        if (ps) {
            ps->EnableColorOverLifetime(true);
            ps->SetColorOverLifetime(c.gradients[at]);
        }
    if (_dragIndication) _dragIndication->colorGradient = c.dragGradients[at];
    engine::ParticleColor start;
    start.mode = engine::ParticleColor::Mode::RandomFromGradient;
    start.gradient = c.bounceGradients[at];
    for (engine::ParticleSystem* ps : {_bounce, _fallDown})
        if (ps) ps->startColor = start;
    for (engine::ParticleSystem* ps : {_bounce, _fallDown})
        if (ps) ps->trails.colorOverTrail = c.bounceTrailGradients[at];
    // The corrected id is kept: asking for 9 in a catalogue of 5 stores 0.
    CurrentPlayerColorId = i;
}

void CustomizationManager::ChangeTrail(int i) {
    i = Checked(i, GetPlayerTrailCount(), "trail");
    const auto at = static_cast<size_t>(i);
    if (_trailAlphaRenderer) catalogue_->trailAlphaMaterials[at].ApplyTo(*_trailAlphaRenderer);
    if (_trailAddRenderer) catalogue_->trailAddMaterials[at].ApplyTo(*_trailAddRenderer);
    CurrentPlayerTrailId = i;
}

void CustomizationManager::ChangeBackgroundColors(int i) {
    i = Checked(i, GetBackColorsCount(), "background scheme");
    // The colours are copied before the two managers are called, as neither call is told which
    // scheme was chosen.
    CopyScheme(i);
    CurrentBackgroundColorId = i;
    if (backColorManager) backColorManager->ChangeBackgroundColors();
    if (fishManager) fishManager->ChangeColor();
}

engine::Color CustomizationManager::GetPlayerColor(int id) const {
    if (id < 0 || id >= GetPlayerColorsCount()) return engine::Color::White();
    return catalogue_->bounceGradients[static_cast<size_t>(id)].Evaluate(0.f);
}

const std::string& CustomizationManager::GetPlayerTrailSprite(int id) const {
    // The method returns a reference, so the result for an unknown id has to outlive the call.
    static const std::string none;
    const std::vector<std::string>& sprites = catalogue_->trailSprites;
    if (id < 0 || id >= static_cast<int>(sprites.size())) return none;
    return sprites[static_cast<size_t>(id)];
}

engine::Color CustomizationManager::GetBackColor(int id) const {
    const std::vector<engine::Color>& colors = catalogue_->fishColors;
    if (id < 0 || id >= static_cast<int>(colors.size())) return engine::Color::White();
    return colors[static_cast<size_t>(id)];
}

void CustomizationManager::CopyScheme(int i) {
    if (i < 0 || i >= GetBackColorsCount()) return;
    const CustomizationCatalogue& c = *catalogue_;
    // Returns a copy of the element, so the Current fields do not refer into the catalogue.
    auto at = [i](const auto& v) { return v[static_cast<size_t>(i)]; };
    CurrentBackGradient = at(c.backGradients);
    CurrentLevelMainColor = at(c.levelMainColors);
    CurrentBackLayer2Color = at(c.backLayer2Colors);
    CurrentBackLayer3Color = at(c.backLayer3Colors);
    CurrentBackLayer4Color = at(c.backLayer4Colors);
    CurrentFishColor = at(c.fishColors);
    CurrentTurtleColor = at(c.turtleColors);
    CurrentStarFishColor = at(c.starfishColors);
}
